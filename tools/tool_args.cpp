/*
 * Reads a tool's command line into a ToolArguments, turns its outcome into an exit status, guards
 * a tool's whole run and parses bounded whole numbers. ParseToolArguments walks argv once and
 * stops at the first error or help request. A tool then calls AnswerHelpOrBadUse and goes on only
 * when it answers -1.
 */
#include "tools/tool_args.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/save_files.h"

namespace {

const ToolOption* FindOption(std::span<const ToolOption> options, const std::string& name) {
  for (const ToolOption& option : options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// A lone "-" has size 1, so it is taken as a positional argument.
bool LooksLikeOption(const std::string& text) { return text.size() > 1 && text[0] == '-'; }

}  // namespace

ToolArguments ParseToolArguments(int argc, const char* const* argv, std::span<const ToolOption> options) {
  ToolArguments out;
  // Marks the result Bad and hands it back, so each error return ends the parse with the arguments
  // read so far.
  auto bad = [&](std::string error) {
    out.outcome = ToolArguments::Outcome::Bad;
    out.error = std::move(error);
    return out;
  };
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    // A null entry becomes "", which the positional branch rejects as empty.
    const std::string arg = argv[i] != nullptr ? argv[i] : "";
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !LooksLikeOption(arg)) {
      if (arg.empty()) return bad("an empty argument is not a path");
      out.positional.push_back(arg);
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      out.outcome = ToolArguments::Outcome::Help;
      return out;
    }
    // "--key=VOXT" splits into name "--key" and value "VOXT"; with no '=' the substr takes the
    // whole argument.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const ToolOption* option = FindOption(options, name);
    if (option == nullptr) return bad("unknown option " + name);
    if (!option->takesValue) {
      if (equals != std::string::npos) return bad(name + " takes no value");
      out.options.push_back({name, ""});
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else {
      // The next argument is refused as a value when it looks like an option, so "--key --archive"
      // is bad use.
      if (i + 1 >= argc || argv[i + 1] == nullptr || LooksLikeOption(argv[i + 1])) {
        return bad(name + " needs a value");
      }
      value = argv[++i];
    }
    // "--key=" leaves an empty value, which is refused.
    if (value.empty()) return bad(name + " needs a value");
    out.options.push_back({name, value});
  }
  return out;
}

int BadUse(const char* tool, const std::string& error, const char* usage) {
  std::fprintf(stderr, "%s: %s\n%s", tool, error.c_str(), usage);
  return 2;
}

int AnswerHelpOrBadUse(const ToolArguments& arguments, const char* tool, const char* usage) {
  switch (arguments.outcome) {
    case ToolArguments::Outcome::Help:
      std::fputs(usage, stdout);
      return 0;
    case ToolArguments::Outcome::Bad:
      return BadUse(tool, arguments.error, usage);
    case ToolArguments::Outcome::Run:
      break;
  }
  return -1;
}

int RunTool(const char* tool, int (*run)(int, char**), int argc, char** argv) {
  FailWritesPastFileSizeLimit();
  const int status = run(argc, argv);
  // Buffered output is flushed before its error flag is read, so a late write failure still turns
  // a success into 1.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
  std::fprintf(stderr, "%s: the output could not be written\n", tool);
  return status != 0 ? status : 1;
}

bool ParseIntInRange(const std::string& text, long low, long high, int& out) {
  // Digits, after at most a minus sign: no spaces, no plus sign.
  const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  // strtol alone would accept leading spaces and "+5"; this check makes the text start with a
  // digit after the optional minus.
  if (text.size() <= digits || text[digits] < '0' || text[digits] > '9') return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  // errno flags a number too large for long, and *end rejects trailing text such as "12x".
  if (errno != 0 || end == text.c_str() || *end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}
