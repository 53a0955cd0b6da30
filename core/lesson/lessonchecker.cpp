#include "lessonchecker.h"

#include "brokersettings.h"
#include "cardregistry.h"
#include "lessonfolder.h"
#include "passchart.h"

#include <QFileInfo>

#include <toml++/toml.h>

#include <initializer_list>

namespace station {

namespace {

using Problems = QList<LessonProblem>;

int lineOf(const toml::node &node)
{
    return int(node.source().begin.line);
}

QString listed(const QStringList &names)
{
    return names.join(QStringLiteral(", "));
}

// One table of the lesson: its keys checked against those it may hold, and its values read with
// the problems told at their lines under their full names (record.every).
class Section
{
public:
    Section(const toml::table &table, QString prefix, std::initializer_list<const char *> keys, Problems &problems)
        : m_table(table), m_prefix(std::move(prefix)), m_problems(problems)
    {
        QStringList allowed;
        for (const char *key : keys)
            allowed << QString::fromLatin1(key);
        for (auto &&[key, node] : table) {
            const QString name = QString::fromUtf8(key.str().data(), qsizetype(key.str().size()));
            if (!allowed.contains(name))
                m_problems << LessonProblem{int(key.source().begin.line), fullName(name),
                                            QStringLiteral("unknown key; %1 holds %2")
                                                .arg(m_prefix.isEmpty() ? QStringLiteral("a lesson")
                                                                        : QStringLiteral("[%1]").arg(m_prefix),
                                                     listed(allowed))};
        }
    }

    bool has(const char *key) const { return m_table.contains(key); }
    int line(const char *key) const
    {
        const toml::node *node = m_table.get(key);
        return node ? lineOf(*node) : lineOf(m_table);
    }
    QString fullName(const QString &key) const { return m_prefix.isEmpty() ? key : m_prefix + QLatin1Char('.') + key; }

    void problem(const char *key, const QString &what)
    {
        m_problems << LessonProblem{line(key), fullName(QString::fromLatin1(key)), what};
    }

    std::optional<QString> text(const char *key, int longest)
    {
        const toml::node *node = m_table.get(key);
        if (!node)
            return std::nullopt;
        const std::optional<std::string_view> value = node->value<std::string_view>();
        if (!node->is_string() || !value) {
            problem(key, QStringLiteral("must be a text in quotes"));
            return std::nullopt;
        }
        const QString result = QString::fromUtf8(value->data(), qsizetype(value->size()));
        if (result.size() > longest) {
            problem(key, QStringLiteral("%1 characters, more than the %2 it may hold").arg(result.size()).arg(longest));
            return std::nullopt;
        }
        return result;
    }

    std::optional<qint64> whole(const char *key, qint64 lowest, qint64 highest)
    {
        const toml::node *node = m_table.get(key);
        if (!node)
            return std::nullopt;
        if (!node->is_integer()) {
            problem(key, QStringLiteral("must be a whole number from %1 to %2").arg(lowest).arg(highest));
            return std::nullopt;
        }
        const qint64 value = node->value_exact<int64_t>().value_or(0);
        if (value < lowest || value > highest) {
            problem(key, QStringLiteral("%1 is not from %2 to %3").arg(value).arg(lowest).arg(highest));
            return std::nullopt;
        }
        return value;
    }

    Switch onOff(const char *key)
    {
        const toml::node *node = m_table.get(key);
        if (!node)
            return Switch::Off;
        if (!node->is_boolean()) {
            problem(key, QStringLiteral("must be true or false"));
            return Switch::Off;
        }
        return node->value_exact<bool>().value_or(false) ? Switch::On : Switch::Off;
    }

    // A table inside this one, or none; anything else there is a problem.
    const toml::table *table(const char *key)
    {
        const toml::node *node = m_table.get(key);
        if (node && !node->is_table())
            problem(key, QStringLiteral("must be a table, [%1]").arg(fullName(QString::fromLatin1(key))));
        return node ? node->as_table() : nullptr;
    }

private:
    const toml::table &m_table;
    QString m_prefix;
    Problems &m_problems;
};

class LessonChecker
{
public:
    LessonChecker(const QString &path, const QStringList &programs, const QString &home, Problems &problems)
        : m_lessonDir(QFileInfo(path).absolutePath()), m_programs(programs), m_home(home), m_problems(problems)
    {
        m_lesson.file = path;
    }

    std::optional<Lesson> check(const toml::table &document)
    {
        Section top(document, {}, {"title", "program", "instructions", "port", "record", "chart", "run", "handin",
                                   "class"}, m_problems);
        checkTop(top);
        if (const toml::table *record = top.table("record"))
            checkRecord(*record);
        if (const toml::table *chart = top.table("chart"))
            checkChart(*chart);
        checkReadings(document);
        if (const toml::table *run = top.table("run"))
            checkRun(*run);
        if (const toml::table *handIn = top.table("handin"))
            checkHandIn(*handIn);
        if (const toml::table *classroom = top.table("class"))
            checkClass(*classroom);
        return m_lesson;
    }

private:
    void checkTop(Section &top)
    {
        if (const std::optional<QString> title = top.text("title", LongestTitle)) {
            if (title->trimmed().isEmpty() || title->contains(QLatin1Char('\n')))
                top.problem("title", QStringLiteral("must be one line of text"));
            m_lesson.title = title->trimmed();
        } else if (!top.has("title")) {
            m_problems << LessonProblem{0, QStringLiteral("title"), QStringLiteral("missing: a lesson has a title")};
        }
        if (const std::optional<QString> program = top.text("program", 64)) {
            if (!m_programs.contains(*program))
                top.problem("program", QStringLiteral("\"%1\" is none of %2").arg(*program, listed(m_programs)));
            m_lesson.program = *program;
        } else if (!top.has("program")) {
            m_problems << LessonProblem{0, QStringLiteral("program"),
                                        QStringLiteral("missing: a lesson names its program, one of %1")
                                            .arg(listed(m_programs))};
        }
        m_lesson.instructions = top.text("instructions", LongestInstructions).value_or(QString());
        m_lesson.port = int(top.whole("port", 1, 2).value_or(0));
    }

    void checkRecord(const toml::table &table)
    {
        Section record(table, QStringLiteral("record"), {"on", "format", "every", "folder"}, m_problems);
        m_lesson.record = record.onOff("on");
        if (const std::optional<QString> format = record.text("format", 16)) {
            if (*format == csvFormatName(CsvFormat::Semicolon))
                m_lesson.recordFormat = CsvFormat::Semicolon;
            else if (*format != csvFormatName(CsvFormat::Comma))
                record.problem("format", QStringLiteral("\"%1\" is neither comma nor semicolon").arg(*format));
        }
        if (record.has("every"))
            checkEvery(record, table);
        m_lesson.recordFolder = folder(record, "folder");
        if (m_lesson.record == Switch::On && !record.has("folder"))
            record.problem("on", QStringLiteral("a record needs its folder: record.folder"));
    }

    void checkEvery(Section &record, const toml::table &table)
    {
        const toml::node &every = *table.get("every");
        std::optional<RecordCadence> cadence;
        if (every.is_integer()) {
            if (const std::optional<qint64> seconds = record.whole("every", 1, LongestRecordInterval))
                cadence = RecordCadence{RecordCadence::Kind::EverySeconds, int(*seconds)};
        } else if (every.is_string())
            cadence = parseRecordCadence(record.text("every", 16).value_or(QString()));
        if (cadence)
            m_lesson.recordEvery = *cadence;
        else if (!every.is_integer())
            record.problem("every", QStringLiteral("must be \"pass\", \"mean\" or a whole number of seconds from 1 to %1")
                                        .arg(LongestRecordInterval));
    }

    void checkChart(const toml::table &table)
    {
        Section chart(table, QStringLiteral("chart"), {"on", "span"}, m_problems);
        m_lesson.chart = chart.onOff("on");
        if (const std::optional<qint64> span = chart.whole("span", 0, 24 * 60)) {
            QStringList spans;
            for (const int minutes : chartSpansMinutes())
                spans << QString::number(minutes);
            if (!chartSpansMinutes().contains(int(*span)))
                chart.problem("span", QStringLiteral("%1 minutes is none of the chart's spans: %2").arg(*span).arg(listed(spans)));
            else
                m_lesson.chartSpanMinutes = int(*span);
        }
    }

    // A record and a chart are of a program that measures.
    void checkReadings(const toml::table &document)
    {
        const CardEntry *card = cardNamed(m_lesson.program);
        if (!card || card->reading)
            return;
        for (const auto &[section, on] : {std::pair{"record", m_lesson.record}, std::pair{"chart", m_lesson.chart}}) {
            if (on == Switch::Off)
                continue;
            const toml::node *node = document.at_path(std::string(section) + ".on").node();
            m_problems << LessonProblem{node ? lineOf(*node) : 0, QStringLiteral("%1.on").arg(QLatin1String(section)),
                                        QStringLiteral("%1 takes no readings: no record and no chart").arg(m_lesson.program)};
        }
    }

    void checkRun(const toml::table &table)
    {
        Section run(table, QStringLiteral("run"), {"minutes", "readings"}, m_problems);
        if (run.has("minutes") && run.has("readings")) {
            run.problem("readings", QStringLiteral("a run lasts either run.minutes or run.readings, not both"));
            return;
        }
        if (const std::optional<qint64> minutes = run.whole("minutes", 1, 24 * 60))
            m_lesson.run = RunLimit{RunLimit::Kind::Minutes, int(*minutes)};
        if (const std::optional<qint64> readings = run.whole("readings", 1, 10'000'000))
            m_lesson.run = RunLimit{RunLimit::Kind::Readings, int(*readings)};
    }

    void checkHandIn(const toml::table &table)
    {
        Section handIn(table, QStringLiteral("handin"), {"folder"}, m_problems);
        m_lesson.handInFolder = folder(handIn, "folder");
        if (!handIn.has("folder"))
            m_problems << LessonProblem{lineOf(table), QStringLiteral("handin"), QStringLiteral("a hand-in needs its folder: handin.folder")};
        else if (m_lesson.record == Switch::Off)
            handIn.problem("folder", QStringLiteral("a hand-in is the run's record: set record.on = true"));
    }

    void checkClass(const toml::table &table)
    {
        Section classroom(table, QStringLiteral("class"), {"broker", "station"}, m_problems);
        if (const std::optional<QString> broker = classroom.text("broker", 512)) {
            QString why;
            if (parseBrokerUrl(*broker, why))
                m_lesson.broker = *broker;
            else
                classroom.problem("broker", why);
        }
        if (const std::optional<QString> station = classroom.text("station", 64)) {
            if (const QString why = stationNameProblem(*station); why.isEmpty())
                m_lesson.station = *station;
            else
                classroom.problem("station", why);
        }
        if (classroom.has("broker") != classroom.has("station"))
            m_problems << LessonProblem{lineOf(table), QStringLiteral("class"),
                                        QStringLiteral("a station in the class needs both class.broker and class.station")};
    }

    // The folder named under key, or none.
    std::optional<LessonFolder> folder(Section &section, const char *key)
    {
        const std::optional<QString> named = section.text(key, 1024);
        if (!named)
            return std::nullopt;
        QString why;
        std::optional<LessonFolder> found = lessonFolder(*named, m_lessonDir, m_home, why);
        if (!found)
            section.problem(key, why);
        return found;
    }

    Lesson m_lesson;
    QString m_lessonDir;
    QStringList m_programs;
    QString m_home;
    Problems &m_problems;
};

} // namespace

std::optional<Lesson> checkLesson(const QByteArray &text, const QString &absolutePath, const QStringList &programs,
                                  const QString &home, QList<LessonProblem> &problems)
{
    toml::table document;
    try {
        document = toml::parse(std::string_view(text.constData(), size_t(text.size())));
    } catch (const toml::parse_error &error) {
        problems << LessonProblem{int(error.source().begin.line), QStringLiteral("syntax"),
                                  QString::fromUtf8(error.description().data(), qsizetype(error.description().size()))};
        return std::nullopt;
    }
    return LessonChecker(absolutePath, programs, home, problems).check(document);
}

} // namespace station
