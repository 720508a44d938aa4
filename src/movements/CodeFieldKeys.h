#pragma once

#include <QObject>

#include <functional>

class QLineEdit;

namespace corvalis {

// The keys of a typed code field with a search: F6 opens the search, and
// Enter or leaving the field (not for a popup or another window) loads what
// was typed. Owned by the field.
class CodeFieldKeys : public QObject
{
public:
    CodeFieldKeys(QLineEdit *field, std::function<void()> pesquisar, std::function<void()> sair = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_pesquisar;
    std::function<void()> m_sair;
};

} // namespace corvalis
