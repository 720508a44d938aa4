#pragma once

#include "data/LookupDefinition.h"
#include "services/Recusa.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// The emergency-care search (TfrmPesquisaProntoAtendimento) without its
// dialog: the attendances of a period, or every attendance of one patient.
class EmergencyCareSearchQuery
{
public:
    // The patient field that narrows the search.
    static LookupDefinition patientLookup();

    struct Filtro
    {
        int paciente = 0; // above 0: that patient's attendances of every date
        QDate inicio; // whole days, used without a patient
        QDate fim;
        bool somenteNaoFinalizados = false; // only attendances without an exit moment
    };

    // One row of the list, as the dialog's in-memory table holds it.
    struct Linha
    {
        int codId = 0;
        QString dtAtendimento; // "dd/mm/yyyy hh:mm"
        QString nrCartaoSus; // up to 30 characters, empty without a SUS card
        QString nmCliente; // up to 90 characters
        QDateTime momento; // the attendance moment itself, for sorting by date
    };

    explicit EmergencyCareSearchQuery(Connection &connection);

    // The dialog opens on the last seven days.
    static Filtro filtroInicial(const QDate &hoje);
    // The patient field's lookup (information boxes).
    std::optional<Recusa> findPatient(int registro, QString *nome = nullptr);
    // Newest first.
    QList<Linha> search(const Filtro &filtro);

private:
    Connection &m_c;
};

} // namespace corvalis
