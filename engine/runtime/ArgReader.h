#pragma once
// Walks a program's command line one option at a time: the game's and the tools' parsers share it,
// so options read and fail the same way everywhere.
//
//   ArgReader args(argc, argv);
//   while (args.next()) {
//       if (args.is("--scene")) {
//           if (!args.value(o.scene, error))
//               return std::nullopt;
//       } else {
//           args.unknown(error);
//           return std::nullopt;
//       }
//   }
#include <string>

namespace eng {

class ArgReader {
public:
    ArgReader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    // Moves to the next argument (the first after the program's name); false past the last.
    bool next()
    {
        if (++at_ >= argc_)
            return false;
        current_ = argv_[at_];
        return true;
    }
    // The argument `next()` moved to.
    const std::string& current() const { return current_; }
    bool is(const char* option) const { return current_ == option; }
    // The current option's value (the argument after it, consumed); false with one line when none is left.
    bool value(std::string& out, std::string& error)
    {
        if (at_ + 1 >= argc_) {
            error = current_ + " needs a value (see --help)";
            return false;
        }
        out = argv_[++at_];
        return true;
    }
    // Sets the line for an option nobody knows.
    void unknown(std::string& error) const { error = "unknown option \"" + current_ + "\" (see --help)"; }

private:
    int argc_;
    const char* const* argv_;
    int at_ = 0;
    std::string current_;
};

} // namespace eng
