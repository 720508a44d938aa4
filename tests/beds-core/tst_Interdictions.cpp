// Starting and ending interdictions, as histories a desk can type: each row
// runs its steps, the step marked "!" must be refused (the refusal begins as
// given), and afterwards exactly the listed interdictions are open and the
// table holds the given number of rows. A failure injected in the middle of
// a cascade must leave the table as it was.

#include "EndInterdiction.h"
#include "Fixtures.h"
#include "StartInterdiction.h"
#include "TestDatabase.h"
#include "TestMain.h"
#include "db/DatabaseError.h"
#include "db/SchemaScripts.h"
#include "db/SqlScriptSplitter.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Turns each UTF-8 step literal into a QString, so a table row can list its history as plain C
// strings in the order the steps run.
QStringList lines(std::initializer_list<const char *> steps)
{
    QStringList out;
    for (const char *s : steps)
        out << QString::fromUtf8(s);
    return out;
}

// Posto A: room 10 (beds 1 to 3, and bed 4 switched off) and room 20 (bed 1).
// Posto B: room 30 (bed 1).
struct Desk
{
    // The initializers can call db.connection() because db is declared before f and c, so it is
    // built first. f and c then share that one connection.
    Desk()
        : f(db.connection())
        , c(db.connection())
    {
        // Each sector's code is kept under its letter, so steps and abertas() can both use the
        // letter. A letter not in the map, such as "Z", gives 0 through QMap::value, and the "no
        // sector chosen" row depends on that.
        setores[QStringLiteral("A")] = f.sector(QStringLiteral("Posto A"));
        setores[QStringLiteral("B")] = f.sector(QStringLiteral("Posto B"));
        // Per the comment above the struct, room 10 gets beds 1 to 3 here, and the next call adds
        // bed 4 switched off, so room 10 has four beds in all.
        f.room(10, setores.value(QStringLiteral("A")), 3);
        f.bed(10, 4, false);
        f.room(20, setores.value(QStringLiteral("A")), 1);
        f.room(30, setores.value(QStringLiteral("B")), 1);
    }

    // Truncates the current time to the whole minute and then adds the given number of minutes.
    // For "-30" the result is 30 minutes before the current minute. Because of the truncation, two
    // calls made in the same minute return equal values, which the cascade test relies on when it
    // compares em("-30") with the stored start.
    static QDateTime em(const QString &minutos)
    {
        const QDateTime agora = QDateTime::currentDateTime();
        const QDateTime minuto(agora.date(), QTime(agora.time().hour(), agora.time().minute()));
        return minuto.addSecs(minutos.toInt() * 60);
    }

    // "10/2" or "10" or a sector's letter: VALOR1 and VALOR2.
    std::pair<int, int> item(char tipo, const QString &texto) const
    {
        // A sector step gives the sector's code as VALOR1 and 0 as VALOR2. An unknown letter gives
        // code 0.
        if (tipo == 'S')
            return {setores.value(texto), 0};
        // "10/2" gives {10, 2}. "10" gives {10, 0}, because the missing part comes back as an
        // empty string and toInt() turns it into 0. "0/0" gives {0, 0}, which the "no bed chosen"
        // row uses.
        const QStringList partes = texto.split(u'/');
        return {partes.value(0).toInt(), partes.value(1).toInt()};
    }

    // Runs one step; answers the refusal's text, empty when it went through.
    QString run(const QString &step)
    {
        // Missing words come back from w.value() as empty strings, so a short step like "fail Q
        // 20" reads its absent fourth word without going out of range.
        const QStringList w = step.split(u' ', Qt::SkipEmptyParts);
        const QString verbo = w.value(0);
        // tipo is the first letter of the second word ('L', 'Q' or 'S'). For "admit" it is the
        // room's first digit, and that branch ignores it.
        const char tipo = w.value(1).isEmpty() ? 0 : w.value(1).at(0).toLatin1();
        try {
            if (verbo == u"admit") {
                // An admission always names a room and bed, so the 'L' parsing is forced here
                // whatever tipo holds.
                const auto [quarto, leito] = item('L', w.value(1));
                f.admit(quarto, leito, em(w.value(2)));
            } else if (verbo == u"start") {
                const auto [v1, v2] = item(tipo, w.value(2));
                // The observation is always "Reforma", and the cascade test expects that text on
                // every row the start writes.
                StartInterdiction::Pedido p {tipo, v1, v2, QStringLiteral("Reforma"), em(w.value(3))};
                StartInterdiction(c, 1).confirm(p);
            } else if (verbo == u"end") {
                const auto [v1, v2] = item(tipo, w.value(2));
                EndInterdiction fim(c);
                EndInterdiction::Aberta aberta;
                // The open interdiction is loaded first, through loadSector for sectors and load
                // for beds and rooms. A refusal from loading, such as "not interdicted" or "its
                // room is interdicted", is returned without calling confirm().
                const auto recusa = tipo == 'S' ? fim.loadSector(v1, aberta) : fim.load(tipo, v1, v2, aberta);
                if (recusa)
                    return recusa->mensagem;
                // The start of the open row found by the load is passed back. A fifth word "+"
                // sets the flag that the table rows use to end a room together with its beds, or a
                // sector together with its rooms.
                EndInterdiction::Pedido p {tipo, v1, v2, aberta.inicio, em(w.value(3)), w.value(4) == u"+"};
                fim.confirm(p);
            } else if (verbo == u"row") {
                // A row written before, straight into the table.
                const auto [v1, v2] = item(tipo, w.value(2));
                // Writing straight through the fixtures skips the start service's cascade. This
                // builds states it would not produce, for example only a sector row and one bed
                // row, which gives "L10/1 SA" and 2 rows.
                f.interdict(tipo, v1, v2, em(w.value(3)));
            } else if (verbo == u"fail") {
                // The engine refuses that one row, as a full disk or a lost
                // connection would in the middle of the writes.
                const auto [v1, v2] = item(tipo, w.value(2));
                // The trigger raises the exception only when the inserted row matches tipo, VALOR1
                // and VALOR2. COALESCE makes room and sector rows, whose VALOR2 may be null, match
                // the 0 that item() gives them. The exception and trigger names are fixed, so a
                // history uses at most one fail step.
                c.executeDefinition(QStringLiteral("CREATE EXCEPTION E_TESTE_FALHA 'falha injetada'"));
                c.executeDefinition(QStringLiteral("CREATE TRIGGER TR_TESTE_FALHA FOR INT_INTERDICOES BEFORE INSERT "
                                                   "AS BEGIN IF (NEW.TIPO = '%1' AND NEW.VALOR1 = %2 AND "
                                                   "COALESCE(NEW.VALOR2, 0) = %3) THEN EXCEPTION E_TESTE_FALHA; END")
                                        .arg(QLatin1Char(tipo))
                                        .arg(v1)
                                        .arg(v2));
            } else if (verbo == u"legacy") {
                // Rows an older program numbered with the highest key plus one,
                // past the generator, then the upgrade.
                for (int i = 1; i <= w.value(1).toInt(); ++i)
                    c.execute(QStringLiteral("INSERT INTO INT_INTERDICOES (CD_INTERDICOES, TIPO, VALOR1, VALOR2, "
                                             "DT_INICIO, DT_FIM) VALUES ((SELECT COALESCE(MAX(CD_INTERDICOES), 0) + "
                                             "1 FROM INT_INTERDICOES), 'L', 30, 1, ?, ?)"),
                              {em(QStringLiteral("-900")), em(QStringLiteral("-800"))});
                // Only the migrations whose file name contains "interdicoes_chaves" are run, one
                // split statement at a time. Afterwards the new interdictions must still insert:
                // the keys row expects 3 legacy rows, plus 8 from the sector, plus 1 bed, which is
                // 12.
                const SchemaScripts scripts = SchemaScripts::mainDatabase();
                for (const SchemaScripts::Migration &m : scripts.migrations())
                    if (m.fileName.contains(u"interdicoes_chaves"))
                        for (const QString &statement : SqlScriptSplitter::split(m.text))
                            c.executeDefinition(statement);
            } else {
                // An unknown verb aborts the whole run, so a misspelt step in a table row cannot
                // pass silently.
                qFatal("unknown step %s", qPrintable(step));
            }
        } catch (const OperacaoRecusada &e) {
            // A refusal from a service hands back its message. The caller compares that message by
            // prefix against the row's expected refusal.
            return e.recusa().mensagem;
        } catch (const DatabaseError &e) {
            // Engine errors get the "database error" prefix, and the failure rows match that
            // prefix.
            return QStringLiteral("database error: ") + QString::fromUtf8(e.what());
        }
        // An empty string means the step went through. histories() requires exactly that for every
        // step not marked "!".
        return {};
    }

    // Open interdictions, "L10/1", "Q10", "SA", sorted.
    QString abertas()
    {
        QStringList out;
        const RowSet rows
            = c.select(QStringLiteral("SELECT TIPO, VALOR1, VALOR2 FROM INT_INTERDICOES WHERE DT_FIM IS NULL"));
        for (const QVariantList &r : rows.rows()) {
            const QString tipo = r.value(0).toString();
            // Sector rows are shown by their letter, found through a reverse lookup of setores.
            // Rooms show VALOR1, and beds show "L" followed by room/bed.
            if (tipo == u"S")
                out << tipo + setores.key(r.value(1).toInt());
            else if (tipo == u"Q")
                out << tipo + r.value(1).toString();
            else
                out << QStringLiteral("L%1/%2").arg(r.value(1).toInt()).arg(r.value(2).toInt());
        }
        // Sorting makes the result independent of the order the engine returns rows in. Plain
        // string order puts every L before every Q and every Q before S, as in "L10/1 Q10 SA".
        out.sort();
        return out.join(u' ');
    }

    TestDatabase db;
    Fixtures f;
    // The reference points at db's connection, so it is valid only as long as db is.
    Connection &c;
    QMap<QString, int> setores;
};

} // namespace

class tst_Interdictions : public QObject
{
    Q_OBJECT
private slots:
    void histories_data();
    void histories();
    void cascadeRowsShareTheStartAndTheObservations();
};

void tst_Interdictions::histories_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("refusal"); // how the refusal of the "!" step begins
    QTest::addColumn<QString>("open"); // the open interdictions afterwards
    QTest::addColumn<int>("rows"); // rows of INT_INTERDICOES afterwards

    // A room interdiction covers all four beds of room 10, the switched-off bed 4 included, plus
    // the room: 5 rows. A sector A interdiction adds 5 beds, 2 rooms and the sector: 8 rows. Room
    // 30, in sector B, is never touched.
    const QString quartoTodo = QStringLiteral("L10/1 L10/2 L10/3 L10/4 Q10");
    const QString setorTodo = QStringLiteral("L10/1 L10/2 L10/3 L10/4 L20/1 Q10 Q20 SA");

    QTest::newRow("bed occupied") << lines({"admit 10/1 -60", "!start L 10/1 -30"})
                                  << "O leito escolhido encontra-se ocupado"
                                  << "" << 0;
    QTest::newRow("bed already interdicted")
        << lines({"start L 10/1 -60", "!start L 10/1 -30"}) << "O leito escolhido encontra-se interditado"
        << "L10/1" << 1;
    QTest::newRow("bed switched off") << lines({"!start L 10/4 -30"}) << "O leito escolhido encontra-se inativo"
                                      << "" << 0;
    QTest::newRow("no bed chosen") << lines({"!start L 0/0 -30"}) << "Escolha o quarto e o leito"
                                   << "" << 0;
    QTest::newRow("no sector chosen") << lines({"!start S Z -30"}) << "Escolha o setor"
                                      << "" << 0;
    QTest::newRow("room with an occupied bed")
        << lines({"admit 10/2 -60", "!start Q 10 -30"}) << "O quarto escolhido possui leitos ocupados"
        << "" << 0;
    QTest::newRow("room already interdicted") << lines({"start Q 10 -60", "!start Q 10 -30"})
                                              << "O quarto escolhido encontra-se interditado" << quartoTodo << 5;
    // There are 6 rows: the bed's own row, now ended, plus 5 new ones for the room's cascade.
    QTest::newRow("room over a bed interdicted on its own: the bed's row ends, a new one starts")
        << lines({"start L 10/1 -60", "start Q 10 -30"}) << "" << quartoTodo << 6;
    QTest::newRow("sector interdicts its rooms and their beds") << lines({"start S A -30"}) << "" << setorTodo << 8;
    QTest::newRow("sector with an occupied bed")
        << lines({"admit 20/1 -60", "!start S A -30"}) << "O setor escolhido possui leitos ocupados"
        << "" << 0;
    QTest::newRow("sector already interdicted")
        << lines({"start S A -60", "!start S A -30"}) << "O setor escolhido encontra-se interditado" << setorTodo << 8;
    QTest::newRow("ending a bed of an interdicted room")
        << lines({"start Q 10 -60", "!end L 10/1 -10"})
        << "É impossível encerrar a interdição deste leito, pois seu quarto" << quartoTodo << 5;
    // The rows are written directly because starting the sector would also have interdicted room
    // 10. Here only the sector and the bed are open.
    QTest::newRow("ending a bed of an interdicted sector")
        << lines({"row S A -60", "row L 10/1 -60", "!end L 10/1 -10"})
        << "É impossível encerrar a interdição deste leito, pois o setor pertencente ao quarto"
        << "L10/1 SA" << 2;
    QTest::newRow("ending a room of an interdicted sector")
        << lines({"start S A -60", "!end Q 10 -10"}) << "É impossível encerrar a interdição deste quarto, pois o setor"
        << setorTodo << 8;
    QTest::newRow("ending a bed under an interdicted room and sector")
        << lines({"start S A -60", "!end L 20/1 -10"})
        << "É impossível encerrar a interdição deste leito, pois seu quarto" << setorTodo << 8;
    // Ending sets the end on existing rows and adds none, so the count stays 5 while the four bed
    // rows remain open.
    QTest::newRow("ending a room with the beds box clear leaves the beds open")
        << lines({"start Q 10 -60", "end Q 10 -10"}) << ""
        << "L10/1 L10/2 L10/3 L10/4" << 5;
    QTest::newRow("ending a room with its beds") << lines({"start Q 10 -60", "end Q 10 -10 +"}) << ""
                                                 << "" << 5;
    QTest::newRow("ending a sector with its rooms") << lines({"start S A -60", "end S A -10 +"}) << ""
                                                    << "" << 8;
    QTest::newRow("ending a sector alone") << lines({"start S A -60", "end S A -10"}) << ""
                                           << "L10/1 L10/2 L10/3 L10/4 L20/1 Q10 Q20" << 8;
    // Both -60s resolve to the same minute, so the end equals the start. The next row shows that
    // one minute later is enough.
    QTest::newRow("an end equal to the start is refused")
        << lines({"start L 10/1 -60", "!end L 10/1 -60"})
        << "A data de encerramento da interdição deve ser maior que a data de inicio"
        << "L10/1" << 1;
    QTest::newRow("an end one minute after the start is taken") << lines({"start L 10/1 -60", "end L 10/1 -59"}) << ""
                                                                << "" << 1;
    QTest::newRow("ending what is not interdicted") << lines({"!end L 10/1 -10"}) << "Este leito não está interditado"
                                                    << "" << 0;
    // The cascade fails at bed 10/3, after it has already dealt with 10/1 and 10/2. The only row
    // left is the earlier bed row, still open, so every change the room's start made was undone.
    QTest::newRow("a failure in the middle of a room's cascade leaves nothing")
        << lines({"start L 10/1 -90", "fail L 10/3", "!start Q 10 -30"}) << "database error"
        << "L10/1" << 1;
    // The sector's cascade fails at room 20, and no row at all remains.
    QTest::newRow("a failure in the middle of a sector's cascade leaves nothing")
        << lines({"fail Q 20", "!start S A -30"}) << "database error"
        << "" << 0;
    QTest::newRow("keys: rows numbered past the generator before the upgrade")
        << lines({"legacy 3", "start S A -30", "start L 30/1 -30"}) << ""
        << "L10/1 L10/2 L10/3 L10/4 L20/1 L30/1 Q10 Q20 SA" << 12;
}

void tst_Interdictions::histories()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, refusal);
    QFETCH(QString, open);
    QFETCH(int, rows);
    Desk d;
    for (const QString &step : steps) {
        // A leading "!" marks the step that must be refused. The mark is stripped before the step
        // runs.
        const bool recusado = step.startsWith(u'!');
        const QString texto = d.run(recusado ? step.mid(1) : step);
        // The non-empty check matters because startsWith("") is always true. Without it, a row
        // marking a step "!" but expecting no refusal would pass.
        if (recusado)
            QVERIFY2(!refusal.isEmpty() && texto.startsWith(refusal), qPrintable(step + QStringLiteral(": ") + texto));
        else
            QVERIFY2(texto.isEmpty(), qPrintable(step + QStringLiteral(": ") + texto));
    }
    // The open set and the total row count are checked after all steps, so a refused step must
    // have left both unchanged.
    QCOMPARE(d.abertas(), open);
    QCOMPARE(d.c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_INTERDICOES")).toInt(), rows);
}

void tst_Interdictions::cascadeRowsShareTheStartAndTheObservations()
{
    // Bed 10/2 is interdicted 90 minutes back, then sector A 30 minutes back, so the sector's
    // cascade has to end the bed's own row and restart it.
    Desk d;
    QVERIFY(d.run(QStringLiteral("start L 10/2 -90")).isEmpty());
    QVERIFY(d.run(QStringLiteral("start S A -30")).isEmpty());
    // This must fall in the same minute as the start step above, otherwise the compared times
    // differ by a minute.
    const QDateTime inicio = Desk::em(QStringLiteral("-30"));
    const RowSet abertas
        = d.c.select(QStringLiteral("SELECT DT_INICIO, OBSERVACOES, CD_LOG FROM INT_INTERDICOES WHERE DT_FIM IS NULL"));
    // 8 open rows are expected: 5 beds, 2 rooms and the sector, all with the sector's start, its
    // "Reforma" observation and a log code above 0.
    QCOMPARE(abertas.size(), 8);
    for (int i = 0; i < abertas.size(); ++i) {
        QCOMPARE(abertas.value(i, 0).toDateTime(), inicio);
        QCOMPARE(abertas.value(i, 1).toString(), QStringLiteral("Reforma"));
        QVERIFY(abertas.value(i, 2).toInt() > 0);
    }
    // The bed's own row ended where the sector's began.
    QCOMPARE(d.c.scalar(QStringLiteral("SELECT DT_FIM FROM INT_INTERDICOES WHERE TIPO = 'L' AND VALOR1 = 10 "
                                       "AND VALOR2 = 2 AND DT_FIM IS NOT NULL"))
                 .toDateTime(),
             inicio);
}

CORVALIS_TEST_GUILESS_MAIN(tst_Interdictions)
#include "tst_Interdictions.moc"
