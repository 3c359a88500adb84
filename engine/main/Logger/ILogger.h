#pragma once

#include <cstdint>

// The program's one log. Every diagnostic goes through the global `gLogger`;
// while it is null (before start-up opened the log, after tear-down) every log
// line, warning and assertion does nothing at all.
class ILogger {
public:
    virtual ~ILogger() = default;

    // Source context of the next line; (null, 0, null) means none. The
    // pointers are kept, not copied: they point at literals.
    virtual void SetContext(const char* file, int32_t line, const char* function) = 0;
    virtual void Log(uint32_t level, const char* format, ...) = 0;
    virtual void Warning(const char* format, ...) = 0;
    virtual void Panic(const char* format, ...) = 0;
    virtual void OnPanic() = 0;
    virtual void LogMemoryInfo() = 0;
};

extern ILogger* gLogger;

namespace logger_detail {
// Turns a compiler's pretty function signature into the qualified name
// ("OLogger::G"). The result lives as long as the holder.
class FunctionName {
public:
    explicit FunctionName(const char* prettyFunction);
    const char* c_str() const { return Name; }

private:
    char Name[256];
};
}  // namespace logger_detail

#define O_FUNCTION_CONTEXT_NAME_(var) \
    static const ::logger_detail::FunctionName var(__PRETTY_FUNCTION__)

// An ordinary log line, without context.
#define O_LOG(level, ...)                                   \
    do {                                                    \
        if (gLogger) {                                      \
            gLogger->SetContext(nullptr, 0, nullptr);       \
            gLogger->Log((level), __VA_ARGS__);             \
        }                                                   \
    } while (0)

// A log line carrying the source context (file, line, function).
#define O_LOG_CONTEXT(level, ...)                                       \
    do {                                                                \
        if (gLogger) {                                                  \
            O_FUNCTION_CONTEXT_NAME_(oFunctionName_);                   \
            gLogger->SetContext(__FILE__, __LINE__, oFunctionName_.c_str()); \
            gLogger->Log((level), __VA_ARGS__);                         \
        }                                                               \
    } while (0)

#define O_WARNING(...)                                                  \
    do {                                                                \
        if (gLogger) {                                                  \
            O_FUNCTION_CONTEXT_NAME_(oFunctionName_);                   \
            gLogger->SetContext(__FILE__, __LINE__, oFunctionName_.c_str()); \
            gLogger->Warning(__VA_ARGS__);                              \
        }                                                               \
    } while (0)

#define O_PANIC(...)                                                    \
    do {                                                                \
        if (gLogger) {                                                  \
            O_FUNCTION_CONTEXT_NAME_(oFunctionName_);                   \
            gLogger->SetContext(__FILE__, __LINE__, oFunctionName_.c_str()); \
            gLogger->Panic(__VA_ARGS__);                                \
        }                                                               \
    } while (0)

// The warning just before a fatal stop on a damaged data file: it names the
// file (and the element's id, "" when there is none) a content author has to
// open, whatever the fatal text says.
#define O_DATA_FAULT(file, id) O_WARNING("Damaged data in file: %s, ID: %s", (file), (id))

#define O_ASSERT_MESSAGE_ "Assertion -> %s <- failed in file %s at line %d"

// Fatal assertion: logs the expression and ends the process through Panic.
#define O_ASSERT(expr)                                                  \
    do {                                                                \
        if (gLogger && !(expr)) {                                       \
            O_FUNCTION_CONTEXT_NAME_(oFunctionName_);                   \
            gLogger->SetContext(__FILE__, __LINE__, oFunctionName_.c_str()); \
            gLogger->Panic(O_ASSERT_MESSAGE_, #expr, __FILE__, __LINE__); \
        }                                                               \
    } while (0)

// O_ASSERT on what a data file holds, with O_DATA_FAULT before its text.
#define O_ASSERT_DATA(expr, file, id)                                   \
    do {                                                                \
        if (gLogger && !(expr)) {                                       \
            O_DATA_FAULT((file), (id));                                 \
            O_FUNCTION_CONTEXT_NAME_(oFunctionName_);                   \
            gLogger->SetContext(__FILE__, __LINE__, oFunctionName_.c_str()); \
            gLogger->Panic(O_ASSERT_MESSAGE_, #expr, __FILE__, __LINE__); \
        }                                                               \
    } while (0)

// Soft assertion: the same line as a warning; execution goes on.
#define O_ASSERT_SOFT(expr)                                             \
    do {                                                                \
        if (gLogger && !(expr)) {                                       \
            O_FUNCTION_CONTEXT_NAME_(oFunctionName_);                   \
            gLogger->SetContext(__FILE__, __LINE__, oFunctionName_.c_str()); \
            gLogger->Warning(O_ASSERT_MESSAGE_, #expr, __FILE__, __LINE__); \
        }                                                               \
    } while (0)

// Assertion with an explicit function name, for sites whose name is fixed by
// their class rather than by the compiler (singletons, collections).
#define O_ASSERT_NAMED(expr, exprText, file, line, functionName)        \
    do {                                                                \
        if (gLogger && !(expr)) {                                       \
            gLogger->SetContext((file), (line), (functionName));        \
            gLogger->Panic(O_ASSERT_MESSAGE_, (exprText), (file), (line)); \
        }                                                               \
    } while (0)
