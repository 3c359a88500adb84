#pragma once

#include <cstdint>

// Intrusive reference count of shared resources. Release never deletes: the
// owner that sees the count return to 0 deletes the object.
class IRefObject {
public:
    virtual ~IRefObject() = default;
    virtual void AddRef() = 0;
    virtual int32_t Release() = 0;
    virtual int32_t GetRefCount() const = 0;
};

// Inherit virtually, so a class reached through two interfaces keeps one count.
class ORefObject : public virtual IRefObject {
public:
    ORefObject() = default;
    ORefObject(const ORefObject&) = delete;
    ORefObject& operator=(const ORefObject&) = delete;
    ~ORefObject() override;

    void AddRef() override { ++RefCount; }
    int32_t Release() override;
    int32_t GetRefCount() const override { return RefCount; }

protected:
    // For a destructor that has reported the holders left in its own
    // context: the base then has nothing left to report.
    void ForgetRefCount() { RefCount = 0; }

private:
    int32_t RefCount = 0;
};
