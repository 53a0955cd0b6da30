#pragma once

#include <QWidget>

namespace station::boardwindow {

// The relay's output terminals NA, C and NC, with the pair that is closed joined.
class RelayContacts : public QWidget
{
    Q_OBJECT

public:
    enum class Closed { CommonToNc, CommonToNa };

    explicit RelayContacts(QWidget *parent = nullptr);

    void setClosed(Closed closed);
    Closed closed() const { return m_closed; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Closed m_closed = Closed::CommonToNc;
};

} // namespace station::boardwindow
