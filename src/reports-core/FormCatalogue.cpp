/*
 * Keeps the catalogue of printable forms, each with a screen column, a default number and a
 * configuration name, plus per-installation replacement numbers. numberFor resolves the number an
 * installation prints for a form. numbers and isOffered gather every number in either table, and
 * titleOf goes back from a number to a title. reportClass maps a number to its screen class name,
 * and numberOfOperation maps an operation name back to a number. The tables are built once and
 * never change.
 */
#include "FormCatalogue.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace corvalis {

namespace {

using Column = FormCatalogue::Column;

// One installation's own number for the form with this exact title.
struct Replacement
{
    int installation;
    const char16_t *title;
    int number;
};

// Installations that number some forms their own way.
const Replacement Replacements[] = {
    {4, u"Prescrição médica", 157},
    {4, u"Evolução da enfermagem", 158},
    {4, u"Ficha Notificação Infecção - CCIH", 159},
    {4, u"Ficha de anestesia", 160},
    {4, u"Descrição cirúrgica", 155},
    {4, u"Ficha de internação e alta", 153},
    {4, u"Termo de Responsabilidade", 154},
    {5, u"Evolução da enfermagem", 181},
    {5, u"Identificação hospitalar", 184},
    {5, u"Saída de sala", 182},
    {7, u"Termo de Responsabilidade", 241},
    {12, u"Desc. Cirurgia/Ficha de Gastos", 391},
    {13, u"Saída de sala", 421},
    {13, u"Desc. Cirurgia/Ficha de Gastos", 422},
    {15, u"Evolução da enfermagem", 482},
    {15, u"Ctrle Sinais Vitais - Bal. Hídrico", 481},
    {16, u"Ficha Notificação Infecção - CCIH", 511},
    {16, u"Termo de Responsabilidade", 512},
    {17, u"Ficha de internação e alta", 572},
    {17, u"Termo de Responsabilidade", 571},
    {21, u"Prescrição médica", 701},
    {21, u"Evolução da enfermagem", 702},
    {22, u"Prescrição médica", 731},
    {22, u"Evolução médica", 731},
};

// Installations that print the catalogue's own numbers.
bool usesDefaults(int code)
{
    // Installations in this list print entry numbers unchanged. One that is neither here nor in
    // Replacements gets 0 from numberFor for every form.
    static const QList<int> codes {1, 2, 6, 8, 9, 10, 14, 18, 19, 20, 23, 24, 25, 26, 27, 28, 29};
    return codes.contains(code);
}

bool hasReplacements(int code)
{
    // True when the code has at least one row in Replacements, such as 4 or 22.
    return std::any_of(std::begin(Replacements), std::end(Replacements),
                       [code](const Replacement &r) { return r.installation == code; });
}

} // namespace

const QList<FormCatalogue::Entry> &FormCatalogue::entries()
{
    // Built on the first call and kept for the life of the program.
    static const QList<Entry> list = [] {
        QList<Entry> l;
        // The configuration name defaults to the title when none is given.
        auto add = [&l](Column column, const char16_t *title, int number, const char16_t *configuration = nullptr) {
            const QString t = QStringView(title).toString();
            l.append({t, configuration ? QStringView(configuration).toString() : t, column, number});
        };
        add(Column::Left, u"Avaliação da Maternidade", 77);
        add(Column::Left, u"Berçário", 61);
        add(Column::Left, u"CIH - Berçário", 71);
        add(Column::Left, u"Condições de alta", 60);
        add(Column::Left, u"Contr. Custo Ter. Intensiva", 75, u"Controle Custo Ter. Intensiva");
        add(Column::Left, u"Controle diário do RN", 76);
        add(Column::Left, u"Ctrle Sinais Vitais - Bal. Hídrico", 74);
        add(Column::Left, u"Cuidados de enf. - UTI", 68);
        add(Column::Left, u"Desc. Cirurgia/Ficha de Gastos", 78);
        add(Column::Left, u"Evolução da enfermagem", 52);
        add(Column::Left, u"Anamnese", 156);
        add(Column::Left, u"Atestado Médico", 165);
        add(Column::Left, u"Descrição cirúrgica", 64);
        add(Column::Left, u"Evolução médica", 55);
        add(Column::Left, u"Exame Físico - UTI", 79);
        add(Column::Left, u"Evolução da Enfermagem do RN", 173);
        add(Column::Left, u"Exames da UTI", 72);
        add(Column::Right, u"Recebimento de pertences", 81);
        add(Column::Right, u"Rotina Med. Intensiva - UTI", 73);
        add(Column::Right, u"Saída de sala", 62);
        add(Column::Right, u"Termo de alta a pedido", 796);
        add(Column::Right, u"Termo de ajuste", 53);
        add(Column::Right, u"UTI (Geral)", 58);
        add(Column::Right, u"RN Sala de Parto", 164);
        add(Column::Right, u"Req. de Exame Histopatológico", 168);
        add(Column::Right, u"Protocolo Cirurgia Segura", 169);
        add(Column::Right, u"Receituário Médico", 166);
        add(Column::Right, u"Termo de Responsabilidade", 183);
        add(Column::Right, u"Termo de Entrega de Material", 167);
        add(Column::Right, u"Termo Anestesia e/ou Sedação", 161);
        add(Column::Right, u"Termo de laqueadura", 331);
        add(Column::Right, u"Termo de Conhecimento", 242);
        add(Column::Right, u"Vigilância Epidemiológica", 243);
        add(Column::Middle, u"Ficha de anestesia", 63);
        add(Column::Middle, u"Ficha de gastos resumida", 70);
        add(Column::Middle, u"Ficha de internação e alta", 69);
        add(Column::Middle, u"Ficha Obstétrica", 162);
        add(Column::Middle, u"Histórico (UTI)", 57);
        add(Column::Middle, u"Identificação hospitalar", 54);
        add(Column::Middle, u"Ficha Notificação Infecção - CCIH", 56);
        add(Column::Middle, u"Ficha Triagem Neonatal", 163);
        add(Column::Middle, u"Ficha Controle Acompanhantes", 174);
        // Internação Obstétrica and Partograma carry each other's title as their configuration
        // name.
        add(Column::Middle, u"Internação Obstétrica", 59, u"Partograma");
        add(Column::Middle, u"Internamento pediátrico", 66);
        add(Column::Middle, u"Internamento clínico", 65);
        add(Column::Middle, u"Laudo Teste Rápido de HIV", 172);
        add(Column::Middle, u"Partograma", 67, u"Internação Obstétrica");
        add(Column::Middle, u"Partograma - Ficha Perinatal", 171);
        add(Column::Middle, u"Prescrição médica", 51);
        add(Column::Middle, u"Prescrição Médica ao RN", 170);
        return l;
    }();
    return list;
}

int FormCatalogue::numberFor(const Entry &entry, int installationCode)
{
    // Installation 3 is in neither list and gets 0. Installation 1 gets each entry's own number,
    // such as 51 for Prescrição médica.
    if (!usesDefaults(installationCode) && !hasReplacements(installationCode))
        return 0;
    // Matches on installation and exact title. Installation 4 turns Prescrição médica into 157,
    // while a form it does not replace, such as Anamnese, keeps 156.
    for (const Replacement &r : Replacements) {
        if (r.installation == installationCode && QStringView(r.title) == entry.title)
            return r.number;
    }
    return entry.number;
}

QList<int> FormCatalogue::numbers()
{
    // Entries and replacements together, sorted and with duplicates removed, so 731 appears once
    // though two replacements use it.
    QList<int> all;
    for (const Entry &entry : entries())
        all << entry.number;
    for (const Replacement &r : Replacements)
        all << r.number;
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

bool FormCatalogue::isOffered(int number)
{
    // Computed once, at the first call.
    static const QList<int> offered = numbers();
    return offered.contains(number);
}

QString FormCatalogue::titleOf(int number)
{
    // 731 is the number two different titles share for installation 22, so it gets a combined
    // title.
    if (number == 731)
        return QStringLiteral("Prescrição e Evolução Médica");
    // Catalogue entries are searched before replacements.
    for (const Entry &entry : entries()) {
        if (entry.number == number)
            return entry.title;
    }
    for (const Replacement &r : Replacements) {
        if (r.number == number)
            return QStringView(r.title).toString();
    }
    // An unknown number gives an empty title.
    return {};
}

QString FormCatalogue::reportClass(int number)
{
    // Only 162 to 164 use the TFrmRel spelling: 163 gives TFrmRel163, while 51 gives TfrmRel51.
    if (number >= 162 && number <= 164)
        return QStringLiteral("TFrmRel%1").arg(number);
    return QStringLiteral("TfrmRel%1").arg(number);
}

int FormCatalogue::numberOfOperation(const QString &operation)
{
    // The whole name must be Imprime followed by at least two digits. Imprime157 gives 157, while
    // Imprime5 and any other name give 0.
    static const QRegularExpression pattern(QStringLiteral("^Imprime(\\d{2,})$"));
    const QRegularExpressionMatch m = pattern.match(operation);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace corvalis
