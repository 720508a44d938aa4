#pragma once

#include "ui/Dialogs.h"

#include <QList>

namespace corvalis::test {

// Captures every message instead of showing it, and answers questions from
// a script (then with their default button). Installed for its lifetime.
class DialogRecorder : public Dialogs
{
public:
    struct Message
    {
        Icon icon;
        QString text;
        QString title;
        bool question = false;
    };

    DialogRecorder();
    ~DialogRecorder() override;

    void show(Icon icon, const QString &text, const QString &title, QWidget *parent) override;
    Answer ask(const QString &text, const QString &title, Answer defaultAnswer, QWidget *parent, Icon icon) override;

    // Answers for the next questions, in order.
    void answer(std::initializer_list<Answer> answers) { m_answers << answers; }

    const QList<Message> &messages() const { return m_messages; }
    QString lastText() const { return m_messages.isEmpty() ? QString() : m_messages.last().text; }
    void clear() { m_messages.clear(); }

private:
    Dialogs *m_previous = nullptr;
    QList<Message> m_messages;
    QList<Answer> m_answers;
};

} // namespace corvalis::test
