#pragma once
#include <exception>
#include <string>

// The one error the game raises (a failed settings write); shown by the error box. UTF-8.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char *what() const noexcept override { return Message.c_str(); }
    std::string Message;
};
