// The bed board at a typed moment: each bed as it stood then (a patient who
// left that afternoon still in the bed before, an interdiction only while
// it lasted), and the counters of rooms and sectors read at the same moment.

#include "BedBoardQuery.h"
#include "TestDatabase.h"

#include "Fixtures.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Posto A: room 10 (beds 1 to 4, bed 4 switched off) and room 20 (bed 1);
// Posto B: room 30 (bed 1). Yesterday at 14:00 is the moment "base":
// - 10/1 holds a patient since the day before;
// - 20/1 held a patient from 08:00 who was moved to 10/2 at 15:00;
// - 10/3 is interdicted since two days before;
// - Posto B was interdicted from 13:00 to 16:00.
struct Board
{
    Board()
        : f(db.connection())
    {
        const int a = f.sector(QStringLiteral("Posto A"));
        const int b = f.sector(QStringLiteral("Posto B"));
        f.room(10, a, 3);
        f.bed(10, 4, false);
        f.room(20, a, 1);
        f.room(30, b, 1);
        f.admit(10, 1, em(-24 * 60));
        const int transferido = f.admit(20, 1, em(-6 * 60));
        f.move(transferido, 'L', 10, 2, em(60));
        f.interdict('L', 10, 3, em(-48 * 60));
        f.interdict('S', b, 0, em(-60), em(120));
        setorA = a;
        setorB = b;
    }

    static QDateTime em(int minutos)
    {
        return QDateTime(QDate::currentDate().addDays(-1), QTime(14, 0)).addSecs(minutos * 60);
    }

    TestDatabase db;
    Fixtures f;
    int setorA = 0;
    int setorB = 0;
};

QString leitos(const BedBoard &board)
{
    QStringList out;
    for (int i = 0; i < board.leitos.size(); ++i)
        out << QStringLiteral("%1/%2=%3")
                   .arg(board.leitos.value(i, QStringLiteral("CD_QUARTO")).toInt())
                   .arg(board.leitos.value(i, QStringLiteral("LEITO")).toInt())
                   .arg(board.leitos.value(i, QStringLiteral("STATUS")).toString().trimmed());
    return out.join(u' ');
}

// "free/occupied/interdicted/inactive/total" of the row with that key.
QString contadores(const RowSet &rows, const QString &chave, int valor)
{
    const int linha = BedBoard::posicao(rows, chave, valor);
    if (linha < 0)
        return QStringLiteral("missing");
    QStringList out;
    for (const char *c : {"NUM_DISPONIVEIS", "NUM_OCUPADOS", "NUM_INTERDITADOS", "NUM_INATIVOS", "NUM_TOTAL"})
        out << rows.value(linha, QString::fromLatin1(c)).toString();
    return out.join(u'/');
}

} // namespace

class tst_BedBoard : public QObject
{
    Q_OBJECT
private slots:
    void showsEachBedAsItStoodAtTheMoment_data();
    void showsEachBedAsItStoodAtTheMoment();
    void drillsDownToTheRoomsOfASectorAndTheBedsOfARoom();
    void typedMoment_data();
    void typedMoment();
};

void tst_BedBoard::showsEachBedAsItStoodAtTheMoment_data()
{
    QTest::addColumn<int>("minutos"); // from yesterday 14:00
    QTest::addColumn<QString>("beds");
    QTest::addColumn<QString>("postoA");
    QTest::addColumn<QString>("room10");
    QTest::addColumn<QString>("postoB");

    QTest::newRow("morning, before the second patient came")
        << -7 * 60 << "10/1=OCUPADO 10/2=DISPONIVEL 10/3=INTERDITADO 10/4=INATIVO 20/1=DISPONIVEL 30/1=DISPONIVEL"
        << "2/1/1/1/5"
        << "1/1/1/1/4"
        << "1/0/0/0/1";
    QTest::newRow("early afternoon, sector B interdicted")
        << 0 << "10/1=OCUPADO 10/2=DISPONIVEL 10/3=INTERDITADO 10/4=INATIVO 20/1=OCUPADO 30/1=INTERDITADO"
        << "1/2/1/1/5"
        << "1/1/1/1/4"
        << "0/0/1/0/1";
    QTest::newRow("after the transfer freed room 20")
        << 90 << "10/1=OCUPADO 10/2=OCUPADO 10/3=INTERDITADO 10/4=INATIVO 20/1=DISPONIVEL 30/1=INTERDITADO"
        << "1/2/1/1/5"
        << "0/2/1/1/4"
        << "0/0/1/0/1";
    QTest::newRow("the sector's interdiction ended at 16:00")
        << 120 << "10/1=OCUPADO 10/2=OCUPADO 10/3=INTERDITADO 10/4=INATIVO 20/1=DISPONIVEL 30/1=DISPONIVEL"
        << "1/2/1/1/5"
        << "0/2/1/1/4"
        << "1/0/0/0/1";
}

void tst_BedBoard::showsEachBedAsItStoodAtTheMoment()
{
    QFETCH(int, minutos);
    QFETCH(QString, beds);
    QFETCH(QString, postoA);
    QFETCH(QString, room10);
    QFETCH(QString, postoB);
    Board b;
    const BedBoard board = BedBoardQuery(b.db.connection()).ler(Board::em(minutos));
    QCOMPARE(board.momento, Board::em(minutos));
    QCOMPARE(leitos(board), beds);
    QCOMPARE(contadores(board.setores, QStringLiteral("CD_SETOR"), b.setorA), postoA);
    QCOMPARE(contadores(board.quartos, QStringLiteral("CD_QUARTO"), 10), room10);
    QCOMPARE(contadores(board.setores, QStringLiteral("CD_SETOR"), b.setorB), postoB);
}

void tst_BedBoard::drillsDownToTheRoomsOfASectorAndTheBedsOfARoom()
{
    Board b;
    const BedBoard board = BedBoardQuery(b.db.connection()).ler(Board::em(0));
    // Sectors by name: Posto A before Posto B.
    QCOMPARE(board.setores.value(0, QStringLiteral("CD_SETOR")).toInt(), b.setorA);
    const RowSet quartos = board.quartosDoSetor(b.setorA);
    QCOMPARE(quartos.size(), 2);
    QCOMPARE(quartos.value(0, QStringLiteral("CD_QUARTO")).toInt(), 10);
    QCOMPARE(quartos.value(1, QStringLiteral("CD_QUARTO")).toInt(), 20);
    const RowSet leitos = board.leitosDoQuarto(20);
    QCOMPARE(leitos.size(), 1);
    QCOMPARE(leitos.value(0, QStringLiteral("STATUS")).toString().trimmed(), QStringLiteral("OCUPADO"));
    QVERIFY(board.quartosDoSetor(-1).isEmpty());
}

void tst_BedBoard::typedMoment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("moment"); // invalid: not a date and time
    QTest::addColumn<QString>("refusal");

    const QDate dia(2026, 12, 15);
    const QString futuro = BedBoardQuery::MensagemFuturo;
    QTest::newRow("the current minute, with the clock's seconds")
        << "15/12/2026 10:30" << QDateTime(dia, QTime(10, 30, 42)) << QString();
    QTest::newRow("the next minute") << "15/12/2026 10:31" << QDateTime(dia, QTime(10, 31, 42)) << futuro;
    QTest::newRow("tomorrow") << "16/12/2026 00:00" << QDateTime(dia.addDays(1), QTime(0, 0, 42)) << futuro;
    QTest::newRow("a year ago") << "15/12/2025 10:30" << QDateTime(QDate(2025, 12, 15), QTime(10, 30, 42)) << QString();
    QTest::newRow("no such day") << "31/11/2026 10:00" << QDateTime()
                                 << "'31/11/2026 10:00' não é uma data e hora válida";
    QTest::newRow("blank mask") << "  /  /       :  " << QDateTime() << "'/  /       :' não é uma data e hora válida";
}

void tst_BedBoard::typedMoment()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, moment);
    QFETCH(QString, refusal);
    const QDateTime agora(QDate(2026, 12, 15), QTime(10, 30, 42));
    QCOMPARE(BedBoardQuery::momentoDigitado(text, agora), moment);
    const auto recusa = BedBoardQuery::validar(text, agora);
    QCOMPARE(recusa ? recusa->mensagem : QString(), refusal);
}

QTEST_GUILESS_MAIN(tst_BedBoard)
#include "tst_BedBoard.moc"
