#pragma once

#include "CorrectAfterDischarge.h"
#include "DischargePatient.h"
#include "Fixtures.h"
#include "TestDatabase.h"

#include "db/TFrmConecta.h"
#include "services/Recusa.h"

#include <QDateTime>

#include <memory>

namespace corvalis::test {

// Moments relative to now, to the minute, so that discharges and returns
// fall within "not after now" and the return window.
QDateTime minutosAtras(int minutos);
QDateTime diasAtras(int dias, int hora = 10, int minuto = 0);
QString data(const QDateTime &moment);
QString hora(const QDateTime &moment);
// A correction after discharge as its screen sends it when only the
// discharge moment is changed: everything else as loaded.
PedidoPosAlta posAlta(CorrectAfterDischarge &op, int internacao, const QDateTime &momento);

// A small hospital on a test database, reached through the workstation's
// connection module: sector S with rooms 10 (beds 1-2) and 11 (bed 1),
// sector T with room 20 (bed 1), two physicians, two specialties, a private
// insurer and discharge type 11; SUS is insurer 1.
struct Hospital
{
    explicit Hospital(TestDatabase &db);

    int admit(int paciente, int quarto, int leito, const QDateTime &at, int convenio = 1);
    int patient(const QString &nome = {});
    // A request that passes every check: type 11 at the moment.
    PedidoAlta alta(int internacao, const QDateTime &momento, int tipo = 11);
    void config(const QString &campo, const QString &valor);
    int count(const char *sql, const QVariantList &values = {});

    std::unique_ptr<TFrmConecta> conecta;
    Connection &c;
    Fixtures f;
    int setor, outro, medico, medico2, especialidade, especialidade2, unimed;
    int pacientes = 0;
};

// A workstation of the hospital on `db` that cannot reach the SUS billing
// database (its path names no file).
std::unique_ptr<TFrmConecta> conectaSemSus(TestDatabase &db, const QString &connectionPrefix);

// Compares a refusal with the expected one, naming what differs.
bool mesmaRecusa(const std::optional<Recusa> &recusa, const QString &mensagem, Recusa::Tipo tipo, const QString &titulo,
                 Recusa::Campo campo, QString *diferenca);

} // namespace corvalis::test

#define QCOMPARE_RECUSA(recusa, mensagem, tipo, titulo, campo)                                                         \
    do {                                                                                                               \
        QString diferenca_;                                                                                            \
        QVERIFY2(corvalis::test::mesmaRecusa((recusa), (mensagem), (tipo), (titulo), (campo), &diferenca_),            \
                 qPrintable(diferenca_));                                                                              \
    } while (false)
