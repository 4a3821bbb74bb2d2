#pragma once
// Errors as values: a result holds either a value or a plain-text message
// meant for the user. Nothing throws across GTK callbacks.
#include <string>
#include <utility>
#include <variant>

namespace lumora {

struct Error {
    std::string message;
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(v_); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(v_); }
    const T& value() const& { return std::get<T>(v_); }
    T&& value() && { return std::get<T>(std::move(v_)); }
    const std::string& error() const { return std::get<Error>(v_).message; }

private:
    std::variant<T, Error> v_;
};

struct Unit {};

using Status = Result<Unit>;

inline Status okStatus() { return Unit{}; }
inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace lumora
