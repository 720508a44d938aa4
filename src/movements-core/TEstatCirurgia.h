#pragma once

#include <QDate>
#include <QString>

namespace corvalis {

// The surgical and anaesthesia facts of one attendance, as the hospital
// statistics count them (INT_ESTAT_CIRURGIA).
struct TEstatCirurgia
{
    int CD_ATENDIMENTO = 0; // above 0 when a stored record was read
    QString TP_ATENDIMENTO; // "I" admission, "P" emergency care
    QDate DT_CIRURGIA;
    QString TP_CIRURGIA = QStringLiteral("N"); // "N" none, "P" small, "M" medium, "G" large
    bool IS_ANESTESIA_GERAL = false;
    bool IS_ANESTESIA_EPIDURAL = false;
    bool IS_ANESTESIA_RAQUIDIANA = false;
    bool IS_ANESTESIA_REGIONAL = false;
    bool IS_ANESTESIA_ANALGESIA = false;
    bool IS_ANESTESIA_LOCAL = false;
    bool IS_ANESTESIA_CAUDAL = false;
    bool IS_CURETAGEM = false;
    bool IS_AMNIOCENTESE = false;
    bool IS_PARTO_DOMICILIAR = false;
    bool IS_PARTO_NORMAL = false;
    bool IS_CESAREA = false;
    bool IS_GEMELAR = false;
};

} // namespace corvalis
