/*
 * Replaces the installed dialog handler for its lifetime. The constructor installs the recorder
 * and keeps the handler it replaced, and the destructor puts that handler back. Messages are only
 * recorded, and each question takes the next scripted answer or else its default.
 */
#include "DialogRecorder.h"

namespace corvalis::test {

DialogRecorder::DialogRecorder()
    : m_previous(Dialogs::install(this))
{ }

DialogRecorder::~DialogRecorder()
{
    Dialogs::install(m_previous);
}

void DialogRecorder::show(Icon icon, const QString &text, const QString &title, QWidget *)
{
    m_messages << Message {icon, text, title, false};
}

Dialogs::Answer DialogRecorder::ask(const QString &text, const QString &title, Answer defaultAnswer, QWidget *,
                                    Icon icon)
{
    m_messages << Message {icon, text, title, true};
    return m_answers.isEmpty() ? defaultAnswer : m_answers.takeFirst();
}

} // namespace corvalis::test
