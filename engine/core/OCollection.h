#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/main/Logger/ILogger.h"

namespace collection_detail {
// "OCollection<OTickTimer::sTimerData>", once per instantiation.
template <typename T>
const std::string& InstanceName() {
    static const std::string name = [](std::string pretty) {
        std::string type = "T";
        const std::string key = "T = ";
        size_t at = pretty.find(key);
        if (at != std::string::npos) {
            size_t end = pretty.find_first_of(";]", at);
            type = pretty.substr(at + key.size(), end - at - key.size());
        }
        return "OCollection<" + type + ">";
    }(__PRETTY_FUNCTION__);
    return name;
}

// A bad index must never read outside the slots, even while there is no log
// to report it in.
[[noreturn]] inline void FailIndex(const char* function, const char* file, int line,
                                   int32_t index) {
    if (gLogger) {
        gLogger->SetContext(file, line, function);
        gLogger->Panic("invalid index (%d)", index);
    }
    std::fprintf(stderr, "%s: invalid index (%d)\n", function, index);
    std::abort();
}
}  // namespace collection_detail

// A slot array addressed by index handles. Freed slots go on a first-in
// first-out free list and are handed out again once they have rested for the
// reuse delay (measured against the current stamp, both set by the owner).
template <typename T>
class OCollection {
public:
    struct sItem {
        int32_t Link = 0;  // kOccupied, or the next free slot (-1: last)
        int64_t Stamp = 0;
        T Value{};
    };
    static constexpr int32_t kOccupied = INT32_MAX;

    // Takes a slot, zeroes its value and returns its index.
    int32_t Add() {
        ++Occupied;
        if (FreeHead >= 0 && CurrentStamp >= Items[FreeHead].Stamp + ReuseDelay) {
            int32_t index = FreeHead;
            FreeHead = Items[index].Link;
            Items[index].Link = kOccupied;
            Items[index].Value = T{};
            return index;
        }
        if (Used == Capacity) Grow();
        int32_t index = Used++;
        Items[index].Link = kOccupied;
        return index;
    }

    // The value is taken as a copy: it may live in this collection's own
    // slots, which Add can reallocate.
    int32_t Add(T value) {
        int32_t index = Add();
        Items[index].Value = std::move(value);
        return index;
    }

    // Frees an occupied slot; its value stays untouched.
    void Remove(int32_t index) {
        if (!IsValid(index)) Fail("::Remove", __LINE__, index);
        sItem& item = Items[index];
        item.Link = -1;
        item.Stamp = CurrentStamp;
        if (FreeHead < 0) {
            FreeHead = index;
            FreeTail = index;
        } else {
            Items[FreeTail].Link = index;
            FreeTail = index;
        }
        --Occupied;
    }

    T& operator[](int32_t index) {
        if (!IsValid(index)) Fail("::operator []", __LINE__, index);
        return Items[index].Value;
    }
    const T& operator[](int32_t index) const {
        return const_cast<OCollection&>(*this)[index];
    }

    bool IsValid(int32_t index) const {
        return index >= 0 && index < Used && Items[index].Link == kOccupied;
    }

    int32_t GetOccupied() const { return Occupied; }
    // Slots ever handed out: valid indices are below it (the iteration bound).
    int32_t GetSize() const { return Used; }
    int32_t GetCapacity() const { return Capacity; }

    void SetCurrentStamp(int64_t stamp) { CurrentStamp = stamp; }
    int64_t GetCurrentStamp() const { return CurrentStamp; }
    void SetReuseDelay(int64_t delay) { ReuseDelay = delay; }
    int64_t GetReuseDelay() const { return ReuseDelay; }

    // Returns every slot to untouched and resets counts and stamps.
    void Clear() {
        std::vector<sItem>().swap(Items);
        Used = Capacity = Occupied = 0;
        FreeHead = FreeTail = -1;
        CurrentStamp = ReuseDelay = 0;
    }

private:
    void Grow() {
        Capacity = Capacity < 20 ? 20 : static_cast<int32_t>(static_cast<float>(Capacity) * 1.2f);
        Items.resize(static_cast<size_t>(Capacity));
    }

    [[noreturn]] void Fail(const char* operation, int line, int32_t index) const {
        static const std::string removeName = collection_detail::InstanceName<T>() + "::Remove";
        static const std::string indexName =
            collection_detail::InstanceName<T>() + "::operator []";
        const std::string& name = operation[2] == 'R' ? removeName : indexName;
        collection_detail::FailIndex(name.c_str(), __FILE__, line, index);
    }

    int32_t Used = 0;
    int32_t Capacity = 0;
    int32_t Occupied = 0;
    int32_t FreeHead = -1;
    int32_t FreeTail = -1;
    std::vector<sItem> Items;
    int64_t CurrentStamp = 0;
    int64_t ReuseDelay = 0;
};
