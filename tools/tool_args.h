// The command lines of the project's tools, read one way: options by name,
// with or without a value, then the positional arguments (paths).
//
// "--help" or "-h" asks for the usage. Bad use is an argument that starts
// with '-' and names no option, an option given without its value, a value
// that is empty or itself looks like an option ("--key --archive"), and an
// empty positional argument; so an option is never taken for a path or a
// value. A value that starts with '-' is given as "--name=value", and "--"
// ends the options: what follows is positional, '-' or not.
#pragma once

#include <span>
#include <string>
#include <vector>

struct ToolOption {
  const char* name;  // "--stage"
  bool takesValue;
};

struct ToolArguments {
  enum class Outcome { Run, Help, Bad };
  Outcome outcome = Outcome::Run;
  struct Given {
    std::string name;
    std::string value;  // "" for an option without a value
  };
  std::vector<Given> options;  // in the order given
  std::vector<std::string> positional;
  std::string error;  // Bad: what was wrong
};

ToolArguments ParseToolArguments(int argc, const char* const* argv, std::span<const ToolOption> options);

// Ends a tool's argument handling when it should end: for Help prints the
// usage to stdout and answers 0; for Bad prints "<tool>: <error>" and the
// usage to stderr and answers 2; for Run answers -1 (the tool goes on).
int AnswerHelpOrBadUse(const ToolArguments& arguments, const char* tool, const char* usage);

// Prints "<tool>: <error>" and the usage to stderr and answers 2: bad use
// that a tool finds after parsing (a value out of range, a missing path).
int BadUse(const char* tool, const std::string& error, const char* usage);

// A tool's whole run, from its main: a write past the file-size limit
// fails as on a full disk instead of ending the tool (so it is told and
// leaves no temporary file), then `run`; its status, unless what the tool
// printed to stdout could not all be written (a full disk, a file-size
// limit): then it says so on stderr and answers 1 (or the failing status),
// so a run whose output was lost never ends as a success.
int RunTool(const char* tool, int (*run)(int, char**), int argc, char** argv);

// A whole decimal number within [low, high].
bool ParseIntInRange(const std::string& text, long low, long high, int& out);
