#pragma once

#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "ScreenTestHelpers.h"
#include "TestSession.h"

#include "AdmissionLookup.h"
#include "TfrmPesquisaQuartoLeitoInternamento.h"
#include "ui/controls/TQXGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace corvalis::test {

// What the tests of the movement screens share: opening a screen as the
// active window, loading an admission through its field, choosing a bed in
// the free-bed search, and naming the field that has the focus.

template<typename Screen> std::unique_ptr<Screen> abrirTela(TestSession &s)
{
    auto w = std::make_unique<Screen>(s.session());
    w->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the screen did not become active");
    return w;
}

template<typename T = QLineEdit> T *campo(QWidget &w, const char *name)
{
    return child<T>(&w, name);
}

// Types the code into the admission field and leaves it.
template<typename Screen> void loadAdmission(Screen &w, int internacao)
{
    campo<AdmissionLookup>(w, "QXDBEdtBtnCD_INTERNAMENTO")->setCode(internacao);
    w.QXDBEdtBtnCD_INTERNAMENTOExit();
}

// F6 on the room field, then the row of the bed; false when the search
// did not list it (the search is then closed).
inline bool escolherLeito(QWidget &w, int quarto, int leito)
{
    bool listado = false;
    onNextModal([&](QWidget *modal) {
        auto *search = static_cast<TfrmPesquisaQuartoLeitoInternamento *>(modal);
        TQXGrid *grid = search->grid();
        for (int row = 0; row < grid->rowCountShown(); ++row) {
            if (grid->value(row, QStringLiteral("CD_QUARTO")).toInt() == quarto
                && grid->value(row, QStringLiteral("LEITO")).toInt() == leito) {
                listado = true;
                search->choose(row);
                return;
            }
        }
        search->reject();
    });
    QTest::keyClick(campo(w, "QXDBEdtBtnCD_QUARTO"), Qt::Key_F6);
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("the screen is not active again");
    return listado;
}

// The object name of the field with the focus; the code field of a lookup
// answers with the lookup's name.
inline QString nomeDoFoco()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return {};
    if (focus->objectName() == u"edtCodigo" && focus->parentWidget())
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

} // namespace corvalis::test
