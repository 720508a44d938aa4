/*
 * Finds the first gap in the configuration given to an admission, and whether the chosen room lies
 * outside the chosen sector. Each answer is a warning naming the field to focus.
 * incompleteConfiguration reads no data, while roomOfAnotherSector queries the database.
 */
#include "ConfiguracaoIncompleta.h"

#include "AdmissionMovements.h"
#include "db/Connection.h"

namespace corvalis {

std::optional<Recusa> incompleteConfiguration(int convenio, int especialidade, int medico, int setor, int quarto,
                                              int leito)
{
    using Campo = Recusa::Campo;
    // A code of zero or below counts as not given. For example, convenio 5 with especialidade 0
    // answers the specialty message, even when every later field is blank too.
    if (convenio <= 0)
        return Recusa::warning(QStringLiteral("Informe o código do convênio"), Campo::Convenio);
    if (especialidade <= 0)
        return Recusa::warning(QStringLiteral("Informe o código do especialidade"), Campo::Especialidade);
    if (medico <= 0)
        return Recusa::warning(QStringLiteral("Informe o código do médico"), Campo::Medico);
    if (setor <= 0)
        return Recusa::warning(QStringLiteral("Informe o código do setor"), Campo::Setor);
    if (quarto <= 0)
        return Recusa::warning(QStringLiteral("Informe o código do quarto"), Campo::Quarto);
    // A missing bed is reported on the room field.
    if (leito <= 0)
        return Recusa::warning(QStringLiteral("Informe o leito"), Campo::Quarto);
    return std::nullopt;
}

std::optional<Recusa> roomOfAnotherSector(Connection &connection, int quarto, int setor)
{
    // A sector that does not exist, or a room that does not, is told by
    // its own check.
    const bool conhecidos = connection
                                .scalar(QStringLiteral("SELECT 1 FROM INT_QUARTO Q JOIN SETORES S ON S.CODIGO = ? "
                                                       "WHERE Q.CD_QUARTO = ?"),
                                        {setor, quarto})
                                .isValid();
    // The join returns a row only when both the sector and the room exist. So an invalid scalar
    // means one of them is unknown, and that is left silent here.
    if (!conhecidos || AdmissionMovements::roomInSector(connection, quarto, setor))
        return std::nullopt;
    return Recusa::warning(QStringLiteral("Este quarto não pertence ao setor informado, escolha outro"),
                           Recusa::Campo::Quarto);
}

} // namespace corvalis
