/*
 * Drives the generation of hospital statistics from a form where the user picks a year, a monthly
 * or annual mode and the months to process, moved between an available list and a selected list.
 * Clicking Gerar runs one TEstatisticaInternacao over the selected months in list order, computing
 * and then writing each month before the next. In annual mode it then aggregates and writes the
 * year. The unit bar follows the steps inside one generation through the Progress callbacks, and
 * the overall bar counts months. Cancel only raises a flag, which the loop checks between months;
 * the event loop is pumped so that the click can be received.
 */
#include "TfrmGeraDadosEstatisticos.h"

#include "ReportRadioGroup.h"
#include "StatisticsCalendar.h"
#include "TEstatisticaInternacao.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/Application.h"
#include "ui/ButtonsBusy.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmGeraDadosEstatisticos::TfrmGeraDadosEstatisticos(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmGeraDadosEstatisticos"));
    setWindowTitle(QStringLiteral("Gera dados estatísticos"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Ano:"), this));
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("QXComboBxAno"));
    top->addWidget(m_year);
    m_mode = new ReportRadioGroup(QStringLiteral(" Gerar dados em: "),
                                  {QStringLiteral("Mensal"), QStringLiteral("Anual")}, this, Qt::Horizontal);
    m_mode->setObjectName(QStringLiteral("rgTipo"));
    m_mode->setItemIndex(Mensal);
    top->addWidget(m_mode);
    top->addStretch();
    layout->addLayout(top);

    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Meses disponíveis"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Meses selecionados"), this), 0, 2);
    m_available = new QListWidget(this);
    m_available->setObjectName(QStringLiteral("lstMeses"));
    m_selected = new QListWidget(this);
    m_selected->setObjectName(QStringLiteral("lstMesesSelecao"));
    lists->addWidget(m_available, 1, 0);
    lists->addWidget(m_selected, 1, 2);
    auto *moves = new QVBoxLayout;
    // Makes a button with a fixed object name; also used below for Gerar and Cancelar.
    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_add = button(QStringLiteral(">"), "btnAdicionar");
    m_addAll = button(QStringLiteral(">>"), "btnAdicionarTodos");
    m_remove = button(QStringLiteral("<"), "btnRemover");
    m_removeAll = button(QStringLiteral("<<"), "btnRemoverTodos");
    moves->addStretch();
    for (QPushButton *b : {m_add, m_addAll, m_remove, m_removeAll})
        moves->addWidget(b);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    layout->addLayout(lists);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("StaticTxtInfo"));
    layout->addWidget(m_info);
    m_unit = new QProgressBar(this);
    m_unit->setObjectName(QStringLiteral("pbUnitario"));
    m_overall = new QProgressBar(this);
    m_overall->setObjectName(QStringLiteral("pbGeral"));
    layout->addWidget(m_unit);
    layout->addWidget(m_overall);
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    m_generate = button(QStringLiteral("Gerar dados"), "btnGerar");
    m_cancel = button(QStringLiteral("Cancelar"), "btnCancelar");
    // Cancel is enabled only while a generation runs.
    m_cancel->setEnabled(false);
    actions->addWidget(m_generate);
    actions->addWidget(m_cancel);
    layout->addLayout(actions);

    ErrorBoundary::connect(m_add, &QPushButton::clicked, this, &TfrmGeraDadosEstatisticos::btnAdicionarClick);
    ErrorBoundary::connect(m_addAll, &QPushButton::clicked, this, &TfrmGeraDadosEstatisticos::btnAdicionarTodosClick);
    ErrorBoundary::connect(m_remove, &QPushButton::clicked, this, &TfrmGeraDadosEstatisticos::btnRemoverClick);
    ErrorBoundary::connect(m_removeAll, &QPushButton::clicked, this, &TfrmGeraDadosEstatisticos::btnRemoverTodosClick);
    ErrorBoundary::connect(m_generate, &QPushButton::clicked, this, &TfrmGeraDadosEstatisticos::btnGerarClick);
    ErrorBoundary::connect(m_cancel, &QPushButton::clicked, this, &TfrmGeraDadosEstatisticos::btnCancelarClick);
    // The clicked item is made current first because moveMonths moves the current row.
    ErrorBoundary::connect(m_available, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_available->setCurrentItem(item);
        moveMonths(m_available, m_selected, false);
    });
    ErrorBoundary::connect(m_selected, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        m_selected->setCurrentItem(item);
        moveMonths(m_selected, m_available, false);
    });

    {
        // No currentIndexChanged is emitted while the years are filled and the first one is
        // chosen.
        const QSignalBlocker block(m_year);
        for (int y : StatisticsCalendar::dischargeYears(session.conecta().SQLCnPrincipal()))
            m_year->addItem(QString::number(y));
        m_year->setCurrentIndex(0);
    }
    // Loaded explicitly because yearChanged is connected only further down.
    loadAvailableMonths();
    setInfo(QStringLiteral("Aguardando seleção!"));
    ErrorBoundary::connect(m_year, &QComboBox::currentIndexChanged, this, &TfrmGeraDadosEstatisticos::yearChanged);
    ErrorBoundary::connect(m_mode, &ReportRadioGroup::changed, this, &TfrmGeraDadosEstatisticos::modeChanged);
}

int TfrmGeraDadosEstatisticos::year() const
{
    bool number = false;
    const int y = m_year->currentText().trimmed().toInt(&number);
    // Falls back to the current year when the combo text is not a number, for example when no
    // discharge years were found and the text is empty.
    return number ? y : QDate::currentDate().year();
}

void TfrmGeraDadosEstatisticos::loadAvailableMonths()
{
    m_available->clear();
    // Both lists are rebuilt, so any change of year or mode drops the months already selected.
    m_selected->clear();
    m_available->addItems(StatisticsCalendar::monthNames(year(), QDate::currentDate()));
    refreshButtons();
}

void TfrmGeraDadosEstatisticos::yearChanged()
{
    loadAvailableMonths();
    // In annual mode every month of the new year is selected at once.
    if (m_mode->itemIndex() == Anual)
        moveMonths(m_available, m_selected, true);
}

void TfrmGeraDadosEstatisticos::modeChanged(int mode)
{
    const bool monthly = mode != Anual;
    // In annual mode the lists and move buttons are disabled, because all months are forced into
    // the selection.
    for (QWidget *w :
         std::initializer_list<QWidget *> {m_available, m_selected, m_add, m_addAll, m_remove, m_removeAll})
        w->setEnabled(monthly);
    loadAvailableMonths();
    if (!monthly)
        moveMonths(m_available, m_selected, true);
}

void TfrmGeraDadosEstatisticos::moveMonths(QListWidget *from, QListWidget *to, bool all)
{
    // An empty source changes nothing and leaves the buttons as they are.
    if (from->count() == 0)
        return;
    if (all) {
        while (from->count() > 0)
            to->addItem(from->takeItem(0));
    } else {
        // With no current row (-1), the first row is moved.
        const int row = std::max(0, from->currentRow());
        to->addItem(from->takeItem(row));
    }
    refreshButtons();
}

void TfrmGeraDadosEstatisticos::refreshButtons()
{
    for (QListWidget *list : {m_available, m_selected})
        if (list->count() > 0)
            list->setCurrentRow(0);
    // In annual mode the buttons stay disabled as modeChanged left them; only the current rows are
    // reset.
    if (m_mode->itemIndex() == Anual)
        return;
    m_add->setEnabled(m_available->count() > 0);
    m_addAll->setEnabled(m_available->count() > 0);
    m_remove->setEnabled(m_selected->count() > 0);
    m_removeAll->setEnabled(m_selected->count() > 0);
}

void TfrmGeraDadosEstatisticos::btnAdicionarClick()
{
    moveMonths(m_available, m_selected, false);
}

void TfrmGeraDadosEstatisticos::btnAdicionarTodosClick()
{
    moveMonths(m_available, m_selected, true);
}

void TfrmGeraDadosEstatisticos::btnRemoverClick()
{
    moveMonths(m_selected, m_available, false);
}

void TfrmGeraDadosEstatisticos::btnRemoverTodosClick()
{
    moveMonths(m_selected, m_available, true);
}

void TfrmGeraDadosEstatisticos::btnCancelarClick()
{
    // The month being processed still finishes and is written; the flag is read before the next
    // one.
    m_cancelled = true;
}

void TfrmGeraDadosEstatisticos::setInfo(const QString &text)
{
    m_info->setText(text);
    // Repaints the label and lets a pending Cancel click be handled.
    QCoreApplication::processEvents();
}

void TfrmGeraDadosEstatisticos::btnGerarClick()
{
    ButtonsBusy busy({m_generate});
    if (m_selected->count() == 0) {
        Dialogs::warning(QStringLiteral("É necessário selecionar algum mês para gerar os dados, verifique!"),
                         QStringLiteral("Sem meses selecionados!"), this);
        m_generate->setFocus();
        return;
    }
    m_cancelled = false;
    m_cancel->setEnabled(true);
    try {
        // False means cancelled: the info label already says so and no success message is shown.
        const bool finished = generate();
        m_cancel->setEnabled(false);
        if (finished)
            Dialogs::information(QStringLiteral("Os dados foram gerados com sucesso!"),
                                 QStringLiteral("Processo Finalizado!"), this);
    } catch (const std::exception &error) {
        m_cancel->setEnabled(false);
        setInfo(QStringLiteral("Processo interrompido!"));
        Application::reportException(error);
    }
}

bool TfrmGeraDadosEstatisticos::generate()
{
    const int y = year();
    TEstatisticaInternacao::Progress progress;
    // Called by the generator to size the unit bar for a run; each step adds one and pumps events
    // so Cancel stays clickable.
    progress.start = [this](int maximum) {
        m_unit->setRange(0, maximum);
        m_unit->setValue(0);
    };
    progress.step = [this] {
        m_unit->setValue(m_unit->value() + 1);
        QCoreApplication::processEvents();
    };
    TEstatisticaInternacao gerador(session().conecta().SQLCnPrincipal(), progress);
    // One position per selected month, for example 3 months give a range of 0 to 3.
    m_overall->setRange(0, m_selected->count());
    m_overall->setValue(0);
    for (int i = 0; i < m_selected->count(); ++i) {
        if (m_cancelled) {
            setInfo(QStringLiteral("Processo cancelado!"));
            return false;
        }
        // The month number is taken from the list item's text.
        const int month = StatisticsCalendar::monthNumber(m_selected->item(i)->text());
        // The month is padded to two digits, so month 3 shows as "03".
        setInfo(QStringLiteral("Gerando mês: %1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(y));
        gerador.GeraDadosMes(y, month);
        setInfo(QStringLiteral("Gravando dados..."));
        gerador.GravaDadosMes();
        m_overall->setValue(m_overall->value() + 1);
        QCoreApplication::processEvents();
    }
    // The year is aggregated only after the loop has written its months, and in this mode every
    // month was selected.
    if (m_mode->itemIndex() == Anual) {
        // A cancel during the last month is still honoured before the annual step.
        if (m_cancelled) {
            setInfo(QStringLiteral("Processo cancelado!"));
            return false;
        }
        setInfo(QStringLiteral("Gerando processo anual...   Aguarde..."));
        gerador.GeraDadosAno(y);
        setInfo(QStringLiteral("Gravando dados..."));
        gerador.GravaDadosAno();
    }
    setInfo(QStringLiteral("Processo concluído!"));
    return true;
}

} // namespace corvalis
