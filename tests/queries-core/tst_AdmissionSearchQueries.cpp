/*
 * Tests for the admission and emergency-care search queries, run without a GUI against a
 * TestDatabase filled through the Hospital helper. They check the fixed mappings between radio
 * indices and search filters, and the admission list with its columns, order and exclusions. They
 * also cover the formatted admission details, the refusals raised when looking up missing or
 * inactive patients, and the emergency-care search by period, by unfinished state or by patient.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "AdmissionSearchQuery.h"
#include "CancelOpenAdmission.h"
#include "DischargePatient.h"
#include "EmergencyCareSearchQuery.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_AdmissionSearchQueries : public QObject
{
    Q_OBJECT
private slots:
    void admissionSearchFilters();
    void admissionSearchListsEveryInpatientAdmission();
    void admissionDetailsJoinCodesAndNames();
    void patientLookup();
    void emergencyCareByPeriodOrPatient();
};

void tst_AdmissionSearchQueries::admissionSearchFilters()
{
    // itemRadio maps tpiInternado to 0 and tpiTodos to 1. patientSearchFilter maps radio 0 to
    // filter 2 and radio 1 to filter 0.
    QCOMPARE(AdmissionSearchQuery::itemRadio(TPesquisaInternadoTF::tpiInternado), 0);
    QCOMPARE(AdmissionSearchQuery::itemRadio(TPesquisaInternadoTF::tpiTodos), 1);
    QCOMPARE(AdmissionSearchQuery::patientSearchFilter(0), 2);
    QCOMPARE(AdmissionSearchQuery::patientSearchFilter(1), 0);
}

void tst_AdmissionSearchQueries::admissionSearchListsEveryInpatientAdmission()
{
    TestDatabase db;
    Hospital h(db);
    const int paciente = h.patient(QStringLiteral("ANA D'ÁVILA"));
    // The first admission is 20 days ago with UNIMED and is discharged 18 days ago through
    // DischargePatient. It stays in the list with that discharge date.
    const int primeira = h.admit(paciente, 10, 1, diasAtras(20), h.unimed);
    DischargePatient(*h.conecta, 1).confirm(h.alta(primeira, diasAtras(18)));
    const int cancelada = h.admit(paciente, 10, 1, diasAtras(10));
    // Cancelled through CancelOpenAdmission, so it must not appear among the inpatient admissions.
    CancelOpenAdmission(*h.conecta, 1).confirm(cancelada, diasAtras(10, 11, 0));
    const int atual = h.admit(paciente, 11, 1, diasAtras(2));
    // A new patient's admission, used to check that the list is filtered by patient.
    h.admit(h.patient(), 10, 1, diasAtras(1)); // someone else's

    AdmissionSearchQuery busca(h.c);
    const RowSet lista = busca.admissions(paciente);
    QCOMPARE(
        lista.columns(),
        (QStringList {QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("DT_INTERNACAO"), QStringLiteral("NM_CONVENIO"),
                      QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("DT_ALTA")}));
    // Newest first; the cancelled one is not an inpatient admission; the
    // discharged one is listed with its discharge.
    QCOMPARE(lista.size(), 2);
    // Indices follow columns(): column 0 is CD_INTERNAMENTO, 2 is NM_CONVENIO and 4 is DT_ALTA.
    // The current admission has a null DT_ALTA.
    QCOMPARE(lista.value(0, 0).toInt(), atual);
    QVERIFY(lista.value(0, 4).isNull());
    QCOMPARE(lista.value(1, 0).toInt(), primeira);
    QCOMPARE(lista.value(1, 2).toString(), QStringLiteral("UNIMED"));
    QCOMPARE(lista.value(1, 4).toDateTime(), diasAtras(18));
    // h.patient() creates another patient with no admissions, so the list is empty.
    QCOMPARE(busca.admissions(h.patient()).size(), 0);
    const RowSet cliente = busca.patient(paciente);
    QCOMPARE(cliente.value(0, u"MAE"_qs).toString(), QStringLiteral("MÃE DE TESTE"));
}

void tst_AdmissionSearchQueries::admissionDetailsJoinCodesAndNames()
{
    TestDatabase db;
    Hospital h(db);
    const int internacao = h.admit(h.patient(), 10, 2, diasAtras(2));
    // Médico, setor and convênio come as "code - name", and quarto/leito as "room / bed". With
    // only one admission in this database, internacao + 1 matches none and encontrada is false.
    const AdmissionSearchQuery::Detalhes d = AdmissionSearchQuery(h.c).details(internacao);
    QVERIFY(d.encontrada);
    QCOMPARE(d.medico, QStringLiteral("%1 - Dr. Álvaro D'Ávila").arg(h.medico));
    QCOMPARE(d.setor, QStringLiteral("%1 - Ala S").arg(h.setor));
    QCOMPARE(d.convenio, QStringLiteral("1 - SUS - SISTEMA ÚNICO DE SAÚDE"));
    QCOMPARE(d.quartoLeito, QStringLiteral("10 / 2"));
    QCOMPARE(d.nmQuarto, QStringLiteral("Quarto 10"));
    QCOMPARE(d.nmLeito, QStringLiteral("Leito 2"));
    QVERIFY(d.tipoAposento.endsWith(u" - Enfermaria"));
    QVERIFY(!AdmissionSearchQuery(h.c).details(internacao + 1).encontrada);
}

void tst_AdmissionSearchQueries::patientLookup()
{
    TestDatabase db;
    Hospital h(db);
    const int ativo = h.patient(QStringLiteral("ATIVO"));
    const int inativo = h.patient(QStringLiteral("INATIVO"));
    h.c.execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'F' WHERE REGISTRO = ?"), {inativo});
    AdmissionSearchQuery busca(h.c);
    QString nome;
    // No refusal for an active patient, and the name is written through the out pointer.
    QVERIFY(!busca.findPatient(ativo, &nome));
    QCOMPARE(nome, QStringLiteral("ATIVO"));
    QCOMPARE_RECUSA(busca.findPatient(inativo + 5), QStringLiteral("Cliente não localizado, verifique!"),
                    Recusa::Tipo::Informacao, QString(), Recusa::Campo::Cliente);
    // The same inactive-patient message is an Aviso here but an Informacao from
    // EmergencyCareSearchQuery below. An unknown code gives a different message as an Informacao.
    QCOMPARE_RECUSA(busca.findPatient(inativo), QStringLiteral("Este cliente encontra-se desativado, verifique!"),
                    Recusa::Tipo::Aviso, QString(), Recusa::Campo::Cliente);
    EmergencyCareSearchQuery pa(h.c);
    QCOMPARE_RECUSA(pa.findPatient(inativo), QStringLiteral("Este cliente encontra-se desativado, verifique!"),
                    Recusa::Tipo::Informacao, QString(), Recusa::Campo::Cliente);
}

void tst_AdmissionSearchQueries::emergencyCareByPeriodOrPatient()
{
    TestDatabase db;
    Hospital h(db);
    const int comCartao = h.patient(QStringLiteral("COM CARTÃO"));
    const int semCartao = h.patient(QStringLiteral("SEM CARTÃO"));
    // Only the row with convênio 1 supplies nrCartaoSus. SEM CARTÃO has only a private card, so
    // its SUS card is empty.
    h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                               "VALUES (?, 1, '700000000000001')"),
                {comCartao});
    h.c.execute(QStringLiteral("INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA) "
                               "VALUES (?, ?, 'PRIVADO-9')"),
                {semCartao, h.unimed});
    // Inserts an attendance and returns its COD_ID. An invalid exit time is stored as null, which
    // marks the attendance as not finished.
    auto atendimento = [&](int paciente, const QDateTime &quando, const QDateTime &saida) {
        return h.c
            .scalar(QStringLiteral("INSERT INTO ALMAVERDE_ENTIQUETAS (COD_ID, DATA, COD_PACIENTE, DT_SAIDA) VALUES "
                                   "(NEXT VALUE FOR GEN_ALMAVERDE_ENTIQUETAS_ID, ?, ?, ?) RETURNING COD_ID"),
                    {quando, paciente, saida.isValid() ? QVariant(saida) : QVariant()})
            .toInt();
    };
    const QDate hoje = QDate::currentDate();
    // Thirty days ago, outside the default period; it appears only in the search by patient.
    const int antigo = atendimento(comCartao, QDateTime(hoje.addDays(-30), QTime(9, 0)), {});
    // Exactly midnight at the start of the period, which still counts because whole days are
    // compared.
    const int inicio = atendimento(semCartao, QDateTime(hoje.addDays(-7), QTime(0, 0)), {});
    const int finalizado
        = atendimento(comCartao, QDateTime(hoje.addDays(-2), QTime(14, 5)), QDateTime(hoje.addDays(-2), QTime(18, 0)));
    // Last second of today, still inside a period whose end is today's date.
    const int hojeFim = atendimento(comCartao, QDateTime(hoje, QTime(23, 59, 59)), {});

    EmergencyCareSearchQuery pa(h.c);
    // The initial filter spans seven days back to today: for a date D, inicio is D-7 and fim is D.
    EmergencyCareSearchQuery::Filtro f = EmergencyCareSearchQuery::filtroInicial(hoje);
    QCOMPARE(f.inicio, hoje.addDays(-7));
    QCOMPARE(f.fim, hoje);
    QList<EmergencyCareSearchQuery::Linha> linhas = pa.search(f);
    // Whole days of the period, newest first.
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas.at(0).codId, hojeFim);
    QCOMPARE(linhas.at(1).codId, finalizado);
    QCOMPARE(linhas.at(2).codId, inicio);
    // The attendance time comes back as text in dd/MM/yyyy hh:mm form.
    QCOMPARE(linhas.at(1).dtAtendimento, QDateTime(hoje.addDays(-2), QTime(14, 5)).toString(u"dd/MM/yyyy hh:mm"_qs));
    QCOMPARE(linhas.at(1).nrCartaoSus, QStringLiteral("700000000000001"));
    QCOMPARE(linhas.at(2).nrCartaoSus, QString()); // only a private card
    QCOMPARE(linhas.at(2).nmCliente, QStringLiteral("SEM CARTÃO"));

    // Only finalizado has an exit time, so 3 rows become 2.
    f.somenteNaoFinalizados = true;
    linhas = pa.search(f);
    QCOMPARE(linhas.size(), 2);

    // A patient: every attendance of every date.
    f = EmergencyCareSearchQuery::filtroInicial(hoje);
    // Setting paciente makes the period not apply: COM CARTÃO's three attendances are listed, the
    // oldest last.
    f.paciente = comCartao;
    linhas = pa.search(f);
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas.last().codId, antigo);
}

CORVALIS_TEST_GUILESS_MAIN(tst_AdmissionSearchQueries)
#include "tst_AdmissionSearchQueries.moc"
