#pragma once

#include "MainMenuDefinition.h"
#include "ui/TfrmMDIModelo.h"

#include <QHash>

class QAction;
class QMenu;

namespace corvalis {

// The program's main window: a multiple-document window whose menu opens
// every screen.
class TfrmPrincipal : public TfrmMDIModelo
{
    Q_OBJECT
public:
    static const QString Caption; // window caption
    static const QString ApplicationTitle; // application title
    static const QString SecondCopyWarning;

    explicit TfrmPrincipal(Session &session, QWidget *parent = nullptr);

    void QXAfterConnect() override;

    QAction *actionNamed(const QString &name) const { return m_actions.value(name); }
    QMenu *menuAtPath(const QStringList &path) const { return m_menus.value(path.join(u'|')); }

    // The shut-down request of another process: closes every screen and ends.
    void closeOnRequest();

private:
    void createActions();
    void createMenu();
    QMenu *menu(const QStringList &path);
    void runAction(const MainMenuDefinition::Action &action);
    void openStandaloneWindow(const MainMenuDefinition::Action &action, const QVariantMap &arguments, bool modal);

    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
};

} // namespace corvalis
