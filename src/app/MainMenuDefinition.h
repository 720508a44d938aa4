#pragma once

#include <QList>
#include <QString>

namespace corvalis {

// The main window's actions and menu tree, as data: the window builds its
// menu from it and the tests compare it with the expected menu.
struct MainMenuDefinition
{
    // How an action opens its screen.
    enum class Opens {
        Nothing, // no handler
        Child, // ExibeForm: a child window
        Report, // ExibeRel with argument -1
        Run, // a report screen whose construction runs it
        Print, // a report printed at once
        Modal, // a modal window
        ClientRegister, // stores FL_ACAO_CADASTRO_CLIENTE, then a child window
        RecentDischarges, // the discharge list of the last two days
        About, // the about box
    };

    struct Action
    {
        QString name;
        QString caption;
        QString shortcut; // "F8", or empty
        int tag = 0;
        bool visible = true;
        bool enabled = true;
        Opens opens = Opens::Nothing;
        QString screenClass;
        int clientAction = 0; // FL_ACAO_CADASTRO_CLIENTE value for Opens::ClientRegister
        bool hourglass = false;
        bool ownerless = false;
        // The right its screen's operations ask for (a key of AccessRights,
        // or its SuperUserKey); the menu follows it. Empty: everyone.
        QString right;
    };

    struct Entry
    {
        QStringList path; // captions from the top menu down to the entry; "-" is a separator
        QString action; // empty for an entry without action
        bool hidden = false;
    };

    QList<Action> actions;
    QList<Entry> entries;
    QList<QStringList> hiddenSubmenus; // paths of submenus (top menus included) kept hidden

    static const MainMenuDefinition &instance();
    const Action *action(const QString &name) const;
};

} // namespace corvalis
