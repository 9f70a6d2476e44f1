// The one error value of the platform services: an operating-system error
// number (0 when the failure is not a system call's) and a short reason in
// words. Services return these as values and never print.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace platform {

// Why a service failed.
struct Error {
  int system_error = 0;  // errno of the failing call, or 0
  std::string reason;    // short text such as "cannot open /dev/lp0: Permission denied"
};

// An Error from the errno of a failed call: the reason is `what` followed by
// the system's text for `errno_value`.
Error system_error(int errno_value, const std::string& what);

// A reason without what it names, for a message that names it apart: the
// words after its last ": " ("cannot write /srv/OUT.TXT: File too large"
// gives "File too large"); a reason without one as it is.
std::string bare_reason(std::string_view reason);

// Success, or an Error.
class Status {
 public:
  Status() = default;  // success
  Status(Error error) : error_(std::move(error)), ok_(false) {}

  bool ok() const { return ok_; }
  const Error& error() const { return error_; }

 private:
  Error error_;
  bool ok_ = true;
};

// A value, or the Error that kept it from being made.
template <class T>
class Result {
 public:
  Result(T value) : content_(std::move(value)) {}
  Result(Error error) : content_(std::move(error)) {}

  bool ok() const { return content_.index() == 0; }
  // Only when ok().
  T& value() { return std::get<0>(content_); }
  const T& value() const { return std::get<0>(content_); }
  // Only when !ok().
  const Error& error() const { return std::get<1>(content_); }
  Status status() const { return ok() ? Status() : Status(error()); }

 private:
  std::variant<T, Error> content_;
};

}  // namespace platform
