#pragma once

#include <QString>

#include <optional>

namespace station {

// A text made from a value, made again only when the value changes: a loop that shows the same
// value pass after pass builds its text once.
template <typename Value>
class MadeText
{
public:
    using Maker = QString (*)(Value);
    explicit MadeText(Maker make) : m_make(make) {}

    const QString &of(Value value)
    {
        if (!m_value || !(*m_value == value)) {
            m_text = m_make(value);
            m_value = value;
        }
        return m_text;
    }

private:
    Maker m_make;
    std::optional<Value> m_value;
    QString m_text;
};

} // namespace station
