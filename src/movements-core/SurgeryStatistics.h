#pragma once

#include "TEstatCirurgia.h"
#include "services/Recusa.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace corvalis {

class Connection;

// The surgical and anaesthesia statistics of one admission or emergency
// attendance (TfrmComplementaEstatisticaAnestesiologia) without the screen:
// the attendance and its stored record, the enabling rules, the checks of
// "Gravar" in order and the store.
class SurgeryStatistics
{
public:
    static const QString Titulo; // "Dados inválidos!"

    enum class Kind { Admission = 1, EmergencyCare = 2 };

    // The "Sim"/"Não" groups, in tab order.
    enum Group {
        Geral,
        Epidural,
        Analgesia,
        Raquidiana,
        Local,
        Regional,
        Caudal,
        Curetagem,
        PartoNormal,
        Amniocentese,
        Cesarea,
        PartoDomiciliar,
        Gemelar,
        GroupCount
    };

    struct Attendance
    {
        bool encontrado = false;
        Kind kind = Kind::Admission;
        int codigo = 0;
        QString cdNmCliente;
        QString cdNmConvenio;
        QString cdNmMedico;
        QDateTime dtAtendimento;
        QDateTime dtSaida; // discharge or exit; now while still open
        bool feminino = false;
    };

    // What the screen holds at "Gravar". A group without a choice is empty.
    struct Request
    {
        int codigo = 0;
        Kind kind = Kind::Admission; // the kind the attendance was loaded with
        int porte = -1; // 0 "Não houve", 1 small, 2 medium, 3 large; -1 no choice
        QString data; // "dd/mm/yyyy" as typed
        std::array<std::optional<bool>, GroupCount> groups {};
    };

    explicit SurgeryStatistics(Connection &connection);

    Attendance load(int codigo, Kind kind);
    TEstatCirurgia getEstatCirurgia(int codigo, Kind kind);
    void saveEstatCirurgia(const TEstatCirurgia &record);

    // Enabling rules: the date and every group only with a surgery; the five
    // obstetric groups only for an admitted woman.
    static bool dateEnabled(int porte);
    static bool groupEnabled(Group group, int porte, const Attendance &attendance);
    static QString surgerySizeLetter(int porte);
    static int porteIndex(const QString &letter);

    // The checks of "Gravar", in order, against the attendance as loaded.
    static std::optional<Recusa> validate(const Request &request, const Attendance &attendance,
                                          const QDate &today = QDate::currentDate());
    // The record stored: every group off unless chosen "Sim".
    static TEstatCirurgia record(const Request &request, const Attendance &attendance, const TEstatCirurgia &shown);
    // Checks and stores under the kind the attendance was loaded with.
    // Throws OperacaoRecusada or DatabaseError, writing nothing.
    void store(const Request &request, const Attendance &attendance, const TEstatCirurgia &shown);

private:
    Connection &m_c;
};

} // namespace corvalis
