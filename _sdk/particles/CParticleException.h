#pragma once

#include <exception>
#include <string>

namespace ParticleKit {

// Every failure of the kit: a message for the log.
class CParticleException : public std::exception {
public:
    explicit CParticleException(std::string message) : Message(std::move(message)) {}

    const char* GetExceptionMessage() const noexcept { return Message.c_str(); }
    const char* what() const noexcept override { return Message.c_str(); }

private:
    std::string Message;
};

}  // namespace ParticleKit
