/*
 * Plays a desk's admission history written as text steps, one verb and its words per step, through
 * the same operation classes the screens call, then reads back bed occupancy and the census for
 * checking. run splits each step and hands it to step, which turns names into patient and
 * admission codes kept in two hashes and picks the workstation: the hospital's own until a susDown
 * step swaps in one without SUS access. Refusals from the operations, and database errors, are
 * caught per step and matched against the "!" marker. The constructor must run before any step,
 * since it turns on corrections after discharge and moves the discharge key generator forward.
 */
#include "MovementScenario.h"

#include "AdmissionMovements.h"
#include "AdmissionRefused.h"
#include "AdmissionStatus.h"
#include "CancelOpenAdmission.h"
#include "CorrectAdmission.h"
#include "CorrectAdmissionDate.h"
#include "CorrectAfterDischarge.h"
#include "DischargePatient.h"
#include "ReturnAfterDischarge.h"
#include "TransferPatient.h"
#include "db/DatabaseError.h"
#include "services/OperacaoRecusada.h"

#include <stdexcept>

namespace corvalis::test {

namespace {

// Steps write past moments as negative minutes: "-300" becomes minutosAtras(300), 300 minutes
// before now.
QDateTime moment(const QString &word)
{
    return minutosAtras(-word.toInt());
}

// "10/1" gives room 10, bed 1; a missing part reads as 0.
QPair<int, int> bedOf(const QString &word)
{
    return {word.section(u'/', 0, 0).toInt(), word.section(u'/', 1, 1).toInt()};
}

} // namespace

QStringList lines(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *text : texts)
        result << QString::fromUtf8(text);
    return result;
}

MovementScenario::MovementScenario(Hospital &hospital, TestDatabase &db)
    : m_h(hospital)
    , m_db(db)
{
    // Corrections after discharge are allowed at this desk.
    m_h.config(QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"), QStringLiteral("T"));
    // Keys of events drawn from here on leave room below them for the stale
    // ones a scenario writes.
    m_h.c.scalar(QStringLiteral("SELECT GEN_ID(GEN_INT_ALTAS_ID, 1000) FROM RDB$DATABASE"));
}

int MovementScenario::patient(const QString &name)
{
    // Patients are cached by name, so "P1" in several steps is one patient, registered as
    // "PACIENTE P1".
    if (!m_patients.contains(name))
        m_patients.insert(name, m_h.patient(QStringLiteral("PACIENTE %1").arg(name)));
    return m_patients.value(name);
}

int MovementScenario::admission(const QString &name) const
{
    // Returns 0 for a name never admitted.
    return m_admissions.value(name);
}

QString MovementScenario::run(const QStringList &steps)
{
    // Holds the message of the last refused step; a later refused step overwrites it.
    QString refusal;
    for (const QString &text : steps) {
        const bool refused = text.startsWith(u'!');
        const QStringList words = text.mid(refused ? 1 : 0).split(u' ', Qt::SkipEmptyParts);
        QString why;
        // Only these three exception types count as a refusal; std::runtime_error from an unknown
        // verb, or anything else, leaves run uncaught.
        try {
            step(words);
        } catch (const OperacaoRecusada &r) {
            why = r.recusa().mensagem;
        } catch (const AdmissionRefused &r) {
            why = r.message();
        } catch (const DatabaseError &e) {
            why = e.message() + u' ' + e.detail();
        }
        if (!refused && !why.isEmpty())
            throw std::runtime_error(QStringLiteral("\"%1\" failed: %2").arg(text, why).toStdString());
        if (refused && why.isEmpty())
            throw std::runtime_error(QStringLiteral("\"%1\" was not refused").arg(text).toStdString());
        if (refused)
            refusal = why;
    }
    return refusal;
}

// Only discharge, death, return, cancel, dischargeAt and insurer go through this workstation;
// transfer, keepSector, physician, insurerInPlace, start and the stale steps use m_h.c, so susDown
// does not reach them.
TFrmConecta &MovementScenario::conecta()
{
    return m_semSus ? *m_semSus : *m_h.conecta;
}

void MovementScenario::step(const QStringList &w)
{
    const QString &verb = w.at(0);
    // susDown takes no patient, so it is handled before w.at(1) is read.
    if (verb == u"susDown") {
        m_semSus = conectaSemSus(m_db, QStringLiteral("cenario-sem-sus"));
        return;
    }
    const QString &who = w.at(1);
    Connection &c = m_h.c;
    if (verb == u"admit") {
        const auto [room, bed] = bedOf(w.at(2));
        // The SUS insurer only when a fifth word is "sus"; otherwise the private insurer
        // m_h.unimed.
        const bool sus = w.size() > 4 && w.at(4) == u"sus";
        m_sus.insert(who, sus);
        m_admissions.insert(who, m_h.admit(patient(who), room, bed, moment(w.at(3)), sus ? 1 : m_h.unimed));
        return;
    }
    const int adm = admission(who);
    if (verb == u"transfer" || verb == u"keepSector") {
        const auto [room, bed] = bedOf(w.at(2));
        const TConfiguracaoAtualInternacao cfg = AdmissionStatus(c).GetConfiguracaoAtualInternacao(adm);
        PedidoTransferencia p;
        p.internacao = adm;
        p.convenio = cfg.CD_CONVENIO;
        p.especialidade = cfg.CD_ESPECIALIDADE;
        p.medico = cfg.CD_MEDICO;
        // transfer takes the sector of the new room, while keepSector moves the bed and keeps the
        // sector the admission had.
        p.setor = verb == u"transfer" ? m_h.f.sectorOfRoom(room) : cfg.CD_SETOR;
        p.quarto = room;
        p.leito = bed;
        TransferPatient(c, 1).confirm(p, moment(w.at(3)));
    } else if (verb == u"discharge" || verb == u"death") {
        // Discharge type 41 for death, 11 otherwise.
        DischargePatient(conecta(), 1).confirm(m_h.alta(adm, moment(w.at(2)), verb == u"death" ? 41 : 11));
    } else if (verb == u"return") {
        const auto [room, bed] = bedOf(w.at(2));
        const QDateTime at = moment(w.at(3));
        PedidoRetorno p;
        p.internacao = adm;
        p.medico = m_h.medico;
        p.setor = m_h.f.sectorOfRoom(room);
        p.quarto = room;
        p.leito = bed;
        // The moment goes through dd/MM/yyyy and hh:mm text, as the screen's fields receive it, so
        // seconds are dropped.
        p.momento.readDate(data(at));
        p.momento.readTime(hora(at));
        ReturnAfterDischarge(conecta(), 1).confirm(p);
    } else if (verb == u"cancel") {
        CancelOpenAdmission(conecta(), 1).confirm(adm, moment(w.at(2)));
    } else if (verb == u"dischargeAt" || verb == u"insurer") {
        CorrectAfterDischarge ops(conecta(), 1);
        // insurer keeps the discharge moment as loaded and changes only the insurer; dischargeAt
        // changes only the moment.
        const QDateTime at = verb == u"dischargeAt" ? moment(w.at(2)) : ops.load(adm).dtAlta;
        PedidoPosAlta p = posAlta(ops, adm, at);
        if (verb == u"insurer")
            p.convenio = w.at(2) == u"sus" ? 1 : m_h.unimed;
        ops.confirm(p);
    } else if (verb == u"physician" || verb == u"insurerInPlace") {
        const TConfiguracaoAtualInternacao cfg = AdmissionStatus(c).GetConfiguracaoAtualInternacao(adm);
        PedidoCorrecao p;
        p.internacao = adm;
        p.convenio = cfg.CD_CONVENIO;
        p.especialidade = cfg.CD_ESPECIALIDADE;
        p.medico = cfg.CD_MEDICO;
        if (verb == u"physician")
            p.medico = cfg.CD_MEDICO == m_h.medico ? m_h.medico2 : m_h.medico;
        else
            p.convenio = w.at(2) == u"sus" ? 1 : m_h.unimed;
        p.setor = cfg.CD_SETOR;
        p.quarto = cfg.CD_QUARTO;
        p.leito = cfg.LEITO;
        // The admission's own start is sent back unchanged, so only the physician or insurer
        // differs.
        p.momento.readDate(data(cfg.DT_INTERNACAO));
        p.momento.readTime(hora(cfg.DT_INTERNACAO));
        CorrectAdmission(c, 1).confirm(p);
    } else if (verb == u"start") {
        const QDateTime at = moment(w.at(2));
        CorrectAdmissionDate(c, 1).confirm(adm, TypedMoment::read(data(at), hora(at)));
    } else if (verb == u"oldDischarge") {
        m_h.f.discharge(adm, moment(w.at(2)), 11);
    } else if (verb == u"staleDischarge") {
        // As a discharge screen opened before another desk's discharge and
        // return wrote it: its key below theirs.
        const QDateTime at = moment(w.at(2));
        // Inserted by hand below the lowest discharge key, with admission DT_ALTA set to match, so
        // no operation check runs.
        c.execute(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, CD_INTERNAMENTO, TIPO_ALTA, CD_TIPO_ALTA, DT_ALTA, "
                                 "TP_INTERNAMENTO) VALUES ((SELECT MIN(CD_ALTA) - 1 FROM INT_ALTAS), ?, 'A', 11, ?, "
                                 "'I')"),
                  {adm, at});
        c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = ? WHERE CD_INTERNAMENTO = ?"), {at, adm});
        m_h.f.stays(adm);
    } else if (verb == u"staleReturn") {
        // As a return screen opened before the discharge wrote it: its key
        // below the discharge's, the admission reopened in its last bed.
        const QDateTime at = moment(w.at(2));
        // A return row ('R') keyed below every existing one, followed by m_h.f.move calls for
        // physician, sector and room/bed with the current values at the same moment, and DT_ALTA
        // cleared.
        c.execute(
            QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, CD_INTERNAMENTO, TIPO_ALTA, DT_ALTA, TP_INTERNAMENTO) "
                           "VALUES ((SELECT MIN(CD_ALTA) - 1 FROM INT_ALTAS), ?, 'R', ?, 'I')"),
            {adm, at});
        const TConfiguracaoAtualInternacao cfg = AdmissionStatus(c).GetConfiguracaoAtualInternacao(adm);
        m_h.f.move(adm, 'M', cfg.CD_MEDICO, 0, at);
        m_h.f.move(adm, 'S', cfg.CD_SETOR, 0, at);
        m_h.f.move(adm, 'L', cfg.CD_QUARTO, cfg.LEITO, at);
        c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = NULL WHERE CD_INTERNAMENTO = ?"), {adm});
        m_h.f.stays(adm);
    } else if (verb == u"billing") {
        // Written on the SUS database: FL_SITUACAO is the step's third word, e.g. "billing P1 F"
        // sets F.
        m_db.sus().execute(QStringLiteral("UPDATE CONTAS_INTERNACAO SET FL_SITUACAO = ?, NR_AIH = '4126100012345' "
                                          "WHERE CD_INTERNAMENTO = ?"),
                           {w.at(2), adm});
    } else {
        throw std::runtime_error(QStringLiteral("unknown step %1").arg(verb).toStdString());
    }
}

// Unlike steps, `minutes` is positive for the past here. An admission not started by the scenario
// is answered by its number; a result of 0 or less answers "-".
QString MovementScenario::occupant(int room, int bed, int minutes)
{
    const int adm = m_h.c
                        .scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(?, ?, ?)"),
                                {room, bed, minutosAtras(minutes)})
                        .toInt();
    for (auto it = m_admissions.cbegin(); it != m_admissions.cend(); ++it)
        if (it.value() == adm && adm > 0)
            return it.key();
    return adm > 0 ? QString::number(adm) : QStringLiteral("-");
}

// Each patient code is mapped back to its scenario name, or kept as the number when it was not
// registered here, then sorted so the order of the procedure's rows does not matter.
QStringList MovementScenario::census(int minutes)
{
    QStringList names;
    const RowSet rows = m_h.c.select(QStringLiteral("SELECT CD_PACIENTE FROM PP_INT_GET_INTERNADOS_POR_DIA(?, 'T')"),
                                     {minutosAtras(minutes)});
    for (const QVariantList &r : rows.rows())
        names << m_patients.key(r.at(0).toInt(), r.at(0).toString());
    names.sort();
    return names;
}

} // namespace corvalis::test
