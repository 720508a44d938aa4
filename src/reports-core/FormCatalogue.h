#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvalis {

// The numbered forms ("impressos") an admission may print: their titles on
// the printing screen and on the form-set configuration, the column they
// stand in, their default number and the numbers some installations give
// them instead. A form number N is printed by the operation "ImprimeN"
// (at least two digits) and made by the report "TfrmRelN".
class FormCatalogue
{
public:
    enum class Column { Left, Right, Middle };

    struct Entry
    {
        QString title; // on the printing screen
        QString configurationTitle; // on the configuration screen
        Column column;
        int number; // default number
    };

    // In the order they stand on the printing screen: left, right, middle.
    static const QList<Entry> &entries();
    // The number of an entry for an installation code: the default, the
    // installation's own, or 0 for an installation that numbers no form.
    static int numberFor(const Entry &entry, int installationCode);
    // Every number some installation prints, ascending.
    static QList<int> numbers();
    static bool isOffered(int number);
    // The title printed on form `number` (the printing screen's title).
    static QString titleOf(int number);
    // The report class of a number: "TfrmRel51", and "TFrmRel162" to "TFrmRel164".
    static QString reportClass(int number);
    // The number of an operation name "Imprime51", or 0 when it is not one.
    static int numberOfOperation(const QString &operation);
};

} // namespace corvalis
