#pragma once

#include "Dialogs.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace corvalis {

// The checks a confirm button runs, in order: the first that fails shows
// its message through Dialogs, moves the focus to its field and stops the
// sequence. Every screen builds its validation from this.
//
//     CheckSequence checks(this, QStringLiteral("Dados inconsistentes!"), Dialogs::Icon::Information);
//     checks.failIf([&] { return cliente->intCode() <= 0; }, QStringLiteral("Informe o código do cliente!"), cliente)
//         .failIf([&] { return !cliente->ActiveRecord(); }, QStringLiteral("Este cliente não está ativo!"), cliente);
//     if (!checks.run())
//         return;
class CheckSequence
{
public:
    explicit CheckSequence(QWidget *parent = nullptr, const QString &title = {},
                           Dialogs::Icon icon = Dialogs::Icon::Warning);

    // Fails when the condition answers true.
    CheckSequence &failIf(std::function<bool()> fails, const QString &message, QWidget *focus);
    CheckSequence &failIf(std::function<bool()> fails, const QString &message, QWidget *focus, Dialogs::Icon icon,
                          const QString &title = {});
    // The check works out its own message; empty text passes.
    CheckSequence &problem(std::function<QString()> message, QWidget *focus);
    // The check tells the user itself (its own window) and answers whether
    // it passed; the focus moves when it did not.
    CheckSequence &custom(std::function<bool()> passes, QWidget *focus = nullptr);

    // Runs the checks in order; true when every one passed.
    bool run() const;
    qsizetype size() const { return m_checks.size(); }

    // Brings the widget's tab page to the front and gives it the focus,
    // with its text selected.
    static void focus(QWidget *widget);

private:
    struct Check
    {
        std::function<QString()> message; // empty: passed
        std::function<bool()> custom;
        QPointer<QWidget> focus;
        Dialogs::Icon icon;
        QString title;
    };

    QPointer<QWidget> m_parent;
    QString m_title;
    Dialogs::Icon m_icon;
    QList<Check> m_checks;
};

} // namespace corvalis
