/*
 * Parses one subcommand's arguments against a table of named options, then applies the options
 * every subcommand shares. The constructor registers --root, --auto and --raw, and a subcommand
 * adds its own with Flag and Value before it calls Parse. Parse writes each match through the
 * stored pointer and keeps every other argument as a positional. ApplyRoot and StartAutomation
 * then act on what Parse stored, and Fail reports m_error or a reason it is given.
 */
#include "host/Options.h"

#include <cstdlib>

#include "host/Automation.h"

namespace zan::host {

Options::Options(std::string subcommand) : m_subcommand(std::move(subcommand))
{
    Value("--root", &m_root);
    Value("--auto", &m_auto);
    Flag("--raw", &m_raw);
}

void Options::Flag(const char* name, bool* out) { m_specs.push_back(Spec{name, out, nullptr}); }

void Options::Value(const char* name, std::string* out) { m_specs.push_back(Spec{name, nullptr, out}); }

void Options::PositionalCount(size_t min, size_t max)
{
    m_minPositional = min;
    m_maxPositional = max;
}

// Linear search for the first spec with exactly this name, so a name registered twice keeps its
// first target.
const Options::Spec* Options::find(const std::string& name) const
{
    for (const Spec& spec : m_specs)
        if (spec.name == name)
            return &spec;
    return nullptr;
}

bool Options::Parse(const std::vector<std::string>& args)
{
    // Option values already written through the pointers are not reset here.
    m_positional.clear();
    m_error.clear();
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-x", "-" and one-character arguments are positional, as is everything after "--".
        if (optionsEnded || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            m_positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Splitting at the first '=' lets a value hold more of them: "--auto=a=b.txt" sets the
        // script to "a=b.txt".
        size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq);
        const Spec* spec = find(name);
        if (!spec) {
            m_error = "unknown option " + name;
            return false;
        }
        // A value option without '=' takes the next argument whatever it is, so "--root --raw"
        // sets the root to "--raw".
        if (spec->flag) {
            if (eq != std::string::npos) {
                m_error = "option " + name + " takes no value";
                return false;
            }
            *spec->flag = true;
        } else if (eq != std::string::npos) {
            *spec->value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            *spec->value = args[++i];
        } else {
            m_error = "option " + name + " needs a value";
            return false;
        }
    }
    if (m_positional.size() < m_minPositional) {
        m_error = "missing argument";
        return false;
    }
    if (m_positional.size() > m_maxPositional) {
        // The first surplus argument is named: with at most 3 positionals and five given, it is
        // the fourth.
        m_error = "unexpected argument " + m_positional[m_maxPositional];
        return false;
    }
    return true;
}

int Options::Fail(const std::string& why) const
{
    std::fprintf(stderr, "zanpay %s: %s\n(see zanpay %s --help)\n", m_subcommand.c_str(), why.c_str(),
                 m_subcommand.c_str());
    return 2;
}

void Options::ApplyRoot() const
{
    if (!m_root.empty())
        setenv("ZANVEL_ROOT", m_root.c_str(), 1);
}

std::unique_ptr<Automation> Options::StartAutomation(std::FILE* out)
{
    auto automation = std::make_unique<Automation>(m_raw, out);
    // m_error keeps the loader's reason, so a following Fail() prints it.
    if (!m_auto.empty() && !automation->LoadScript(m_auto, m_error))
        return nullptr;
    return automation;
}

}  // namespace zan::host
