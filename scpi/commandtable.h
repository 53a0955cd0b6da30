#pragma once

#include "scpiparser.h"

#include <QByteArrayList>

#include <functional>
#include <vector>

namespace station::scpi {

enum class Form { Command, Query };

// What a command is given when it runs: its parameters and where its answer goes.
struct Call
{
    const MessageUnit &unit;
    QByteArrayList &answers;

    const Parameter &parameter(int index) const { return unit.parameters.at(index); }
    bool has(int index) const { return index < unit.parameters.size(); }
    void answer(const QByteArray &text) const { answers << text; }
};

// The commands of an instrument, each a header in SCPI's notation ("[SOURce:]VOLTage[:LEVel]",
// optional nodes in brackets, capitals for the short form, "*IDN" for a common command), a form
// (command, or query with the ?), how many parameters it takes, and what it does.
class CommandTable
{
public:
    using Run = std::function<void(const Call &)>;

    void add(const QString &header, Form form, int fewest, int most, Run run);
    // Runs the unit's command; an error goes out as ScpiError.
    void run(const MessageUnit &unit, QByteArrayList &answers) const;

private:
    struct Node
    {
        QString shortForm;
        QString longForm;
        bool optional = false;
    };
    struct Entry
    {
        std::vector<Node> nodes;
        Form form;
        int fewest;
        int most;
        Run run;
    };
    static bool matches(const std::vector<Node> &nodes, size_t node, const QStringList &path, qsizetype at);

    std::vector<Entry> m_entries;
};

} // namespace station::scpi
