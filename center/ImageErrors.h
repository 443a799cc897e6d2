// Where the control center's bitmap classes report a failure: a message box
// captioned "Error", or the sink that a tool or a test gives in its place.
#pragma once

#include <functional>
#include <string>

class ImageErrors {
 public:
  using Sink = std::function<void(const std::string& text)>;
  explicit ImageErrors(Sink sink = nullptr) : sink_(std::move(sink)) {}

  void Report(const std::string& text) const;

 private:
  Sink sink_;
};
