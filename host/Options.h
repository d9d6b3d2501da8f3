#pragma once
// The one option parser every zanpay subcommand uses, so that the options the
// subcommands share are spelled and behave the same everywhere.
//
// Common options (every subcommand that loads the libraries or can show windows):
//   --root DIR   the machine root to use instead of ZANVEL_ROOT
//   --auto FILE  a script that answers the windows and boxes shown during the run
//   --raw        texts in and out are the system's own bytes (no UTF-8 conversion)
//
// Use in a subcommand:
//   zan::host::Options opt("cgi");              // the subcommand's name, for messages
//   std::string timeout = "3000";
//   opt.Value("--timeout", &timeout);        // extra options of this subcommand
//   if (!opt.Parse(args)) return opt.Fail(); // prints "zanpay cgi: <why>", answers 2
//   opt.ApplyRoot();                          // --root becomes ZANVEL_ROOT for this process
//   auto automation = opt.StartAutomation(); // installs the host's observer (and --auto)
//   if (!automation) return opt.Fail();
//   ... opt.Positional() holds the remaining arguments in order ...

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace zan::host {

class Automation;

class Options {
public:
    explicit Options(std::string subcommand);

    // Registers an extra flag or an option that takes a value ("--name VALUE"
    // or "--name=VALUE"). The pointers must outlive Parse().
    void Flag(const char* name, bool* out);
    void Value(const char* name, std::string* out);
    // Restricts the positional arguments (default: any number).
    void PositionalCount(size_t min, size_t max);

    // False on an unknown option, a missing value or a wrong number of
    // positional arguments; Error() says why. "--" ends the options.
    bool Parse(const std::vector<std::string>& args);
    const std::string& Error() const { return m_error; }
    // Prints "zanpay <subcommand>: <error>" and a hint to stderr; answers 2.
    int Fail() const { return Fail(m_error); }
    // The same for a usage error the subcommand finds itself.
    int Fail(const std::string& why) const;

    const std::vector<std::string>& Positional() const { return m_positional; }
    const std::string& Root() const { return m_root; }   // empty when not given
    const std::string& AutoFile() const { return m_auto; }
    bool Raw() const { return m_raw; }

    // Makes --root the machine root of this process (ZANVEL_ROOT).
    void ApplyRoot() const;
    // Installs the host's automation observer, writing its lines to `out`,
    // with the --auto script when one was given. Null (and Error() set) when
    // the script cannot be loaded.
    std::unique_ptr<Automation> StartAutomation(std::FILE* out = stdout);

private:
    struct Spec {
        std::string name;
        bool* flag = nullptr;
        std::string* value = nullptr;
    };
    const Spec* find(const std::string& name) const;

    std::string m_subcommand;
    std::vector<Spec> m_specs;
    std::vector<std::string> m_positional;
    size_t m_minPositional = 0, m_maxPositional = SIZE_MAX;
    std::string m_root, m_auto, m_error;
    bool m_raw = false;
};

}  // namespace zan::host
