// The report forms driven as a user would: opened by name from the reports menu, their date
// boxes and calendars, the refusals, the preview with its PDF saving, and the spreadsheet.
#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/ui/cale.h"
#include "common/ui/telas.h"
#include "registers/arquivos.h"
#include "service_orders/arquivos.h"
#include "reports/arquivos.h"
#include "reports/rascunho.h"
#include "reports/rela10.h"
#include "reports/rela11.h"
#include "reports/rela2.h"
#include "reports/rela3.h"
#include "reports/rela9.h"
#include "reports/rela_contas.h"
#include "reports/rela_periodo.h"
#include "reports/relatorio.h"
#include "settings/arquivos.h"
#include "stock/arquivos.h"
#include "common/ui/regradata.h"
#include "testkit/testkit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Inserts the rows one by one in the order given, all into the table "cada" of the given file's
// database. A test must call it before it loads a form that fills its lists on loading.
void insere(const FileLayout& f, const std::vector<Fields>& linhas) {
    Db db = Db::open(f);
    for (const Fields& l : linhas) db.insert(QStringLiteral("cada"), l);
}

// Only the tests that print or export call this. QFile::copy does not overwrite an existing file,
// and its result is not checked here, so a layout that failed to copy shows up later, in the
// checks on the output.
void copiaLayouts(const test::Ambiente& amb) {
    for (const char* n : {"rela1.rpt", "rela4.rpt", "rela6.rpt", "rela8x.rpt", "rela9.rpt", "rela10x.rpt", "rela20.rpt"})
        QFile::copy(test::pastaFonte() + "/resources/programa/" + n, amb.arquivo(n));
}

// An empty result covers a program that did not start, one still running after 60 seconds, a
// nonzero exit code and plain silence alike. Arguments go as a list, without a shell, so paths
// with spaces need no quoting.
QString roda(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The output files the forms ask for go where the test says; the file chooser is given back at the end.
struct Saida {
    QStringList pedidos;  // the dialogs' titles
    QString caminho;
    // Initialised before the constructor's body runs, so it holds the chooser that was in place
    // before this object installs its own.
    EscolheArquivoSaida anterior = escolheArquivoSaida();
    explicit Saida(QString c) : caminho(std::move(c)) {
        // The lambda captures this, so the object must stay where it is for as long as its chooser
        // is installed. Every request gets the same path, whatever name or filter the form
        // proposes.
        escolheArquivoSaida() = [this](const QString& titulo, const QString&, const QString&) -> std::optional<QString> {
            pedidos << titulo;
            return caminho;
        };
    }
    ~Saida() { escolheArquivoSaida() = anterior; }
};

// Ordering by rowid gives the scratch rows in the order they were written, so a test can compare
// the whole list and not just its contents.
QStringList rascunhoDocs() {
    QStringList out;
    Db db = Db::open(arq::cavoro12());
    for (const Row& r : db.query("SELECT doc FROM cada ORDER BY rowid")) out << r.text("doc");
    return out;
}

// sendEvent delivers the key straight to the widget and returns once it is handled, so the target
// needs neither the focus nor an active window.
void enter(QWidget* w) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(RelatoriosTelas, EveryReportOpensByNameOnTodayAndClosesWithEsc) {
    test::Ambiente amb;
    const std::pair<const char*, const char*> formas[] = {
        {"rela1", "Relatório - Orçamentos"},  {"rela2", "Relatório - Serviços"},
        {"rela3", "Relatório - Vendas"},      {"rela4", "Relatório - Clientes"},
        {"rela5", "Relatório - Produtos"},    {"rela6", "Relatório - Agenda"},
        {"rela7", "Relatório - Contas a pagar / pagas"}, {"rela8", "Relatório - Contas a receber / recebidas"},
        {"rela9", "Relatório - Estoque"},     {"rela10", "Relatório - Caixa"},
        {"rela11", "Relatório - Comissões"},
    };
    // The forms whose spreadsheet box the user can tick.
    const QStringList comPlanilha{"rela1", "rela2", "rela4", "rela5", "rela9", "rela10"};
    for (const auto& [nome, titulo] : formas) {
        SCOPED_TRACE(nome);
        // The expectations on the form sit inside the hook; without this flag a form that never
        // opened would pass unchecked.
        bool visto = false;
        // The hook runs while abreTela is still busy with the modal form, which is the moment to
        // look at it. A failed ASSERT leaves only the lambda, not the test.
        amb.dialogos().aoModal = [&](QWidget* w) {
            auto* f = qobject_cast<FormRelatorio*>(w);
            ASSERT_TRUE(f);
            visto = true;
            EXPECT_EQ(f->objectName(), nome);
            EXPECT_EQ(f->doc->text(), QString::fromUtf8(titulo));
            EXPECT_EQ(f->empresa(), "Loja Modelo");
            for (CaixaData* c : f->findChildren<CaixaData*>()) EXPECT_EQ(c->text(), "17/12/2026") << c->objectName().toStdString();
            // The stock report is the one form without date boxes. This also keeps the loop above
            // from passing on a form that lost its boxes.
            EXPECT_EQ(f->findChildren<CaixaData*>().isEmpty(), QString(nome) == u"rela9");
            // Check1 may be null or present but hidden; both count as a form without the
            // spreadsheet choice.
            const bool usavel = f->Check1 && !f->Check1->isHidden();
            EXPECT_EQ(usavel, comPlanilha.contains(nome));
            if (f->Check1) EXPECT_FALSE(f->Check1->isChecked());
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            EXPECT_TRUE(f->teclaForm(&esc));
        };
        EXPECT_TRUE(abreTela(nome, {{"empresa", "Loja Modelo"}}));
        EXPECT_TRUE(visto);
    }
    // Esc must unload the form, not just hide it; rela1 stands for the others here.
    EXPECT_FALSE(carregado<rela1>());
    EXPECT_TRUE(amb.dialogos().mensagens.empty());
}

TEST(RelatoriosTelas, DateBoxesSelectOnEntryRefuseADayThatIsNoneAndTakeTheCalendarsDay) {
    test::Ambiente amb;
    rela1& f = form<rela1>();
    // Focus only moves for real in an active window, and the selection and refusal checks below
    // depend on it, hence the activation and the processed events.
    f.show();
    f.activateWindow();
    QApplication::processEvents();

    f.D1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(f.D1->selectedText(), "17/12/2026");
    // Left half typed or on a day the calendar does not have: refused, the box keeps its text and
    // the focus, wholly selected; left empty: today.
    struct Caso {
        QString digitado, fica;
        bool recusa;
    };
    // The digits 0512 fill day and month and leave the year empty, so the box reads 05/12/ and is
    // refused. 31022026 fills the whole box but February has no 31st. An empty box becomes
    // 17/12/2026, and 05122026 is accepted as it stands.
    for (const Caso& c : {Caso{"0512", "05/12/", true}, Caso{"31022026", "31/02/2026", true},
                          Caso{"", "17/12/2026", false}, Caso{"05122026", "05/12/2026", false}}) {
        // Cleared on each pass, so that the comparison below sees just the messages of this case.
        amb.dialogos().mensagens.clear();
        f.D1->setFocus(Qt::TabFocusReason);
        f.D1->clear();
        QTest::keyClicks(f.D1, c.digitado);
        // Moving on to D2 makes D1 check its text. After a refusal the focus is back in D1,
        // although D2 was the one asked to take it.
        f.D2->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(f.D1->text(), c.fica) << c.digitado.toStdString();
        EXPECT_EQ(amb.dialogos().textos(), c.recusa ? QStringList{kMsgDataInvalida} : QStringList{});
        EXPECT_EQ(f.D1->hasFocus(), c.recusa);
        if (c.recusa) EXPECT_EQ(f.D1->selectedText(), f.D1->text());
    }
    // A click into the box that has the focus, past what is typed, never drops the digits: they
    // fill the box from its first empty place.
    f.D1->setFocus(Qt::TabFocusReason);
    f.D1->clear();
    QApplication::processEvents();
    // Four pixels from the right edge is beyond the text of an empty box, where a plain line edit
    // would leave the cursor at the end and have no room for the digits.
    QTest::mouseClick(f.D1, Qt::LeftButton, Qt::NoModifier, QPoint(f.D1->width() - 4, f.D1->height() / 2));
    QTest::keyClicks(f.D1, "05122026");
    EXPECT_EQ(f.D1->text(), "05/12/2026");

    // The calendar opens on the box's day: a chosen day goes into the box, Esc leaves it.
    amb.dialogos().aoModal = [](QWidget* w) {
        auto& c = *static_cast<Cale*>(w);
        EXPECT_EQ(c.windowTitle(), "Data");
        // This is the day typed into D1 just above, which shows that the calendar starts from the
        // box and not from today.
        EXPECT_EQ(c.dataAtual(), QDate(2026, 12, 5));
        // Page Down moves one month on, from 05/12/2026 to 05/01/2027, so the step over the end of
        // the year is covered too.
        QKeyEvent pg(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        QApplication::sendEvent(&c, &pg);
        enter(&c);
    };
    f.Command25->click();
    EXPECT_EQ(f.D1->text(), "05/01/2027");
    // The hook has to be replaced before the second calendar opens: the earlier one expects D1's
    // day and would choose a date.
    amb.dialogos().aoModal = [](QWidget* w) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    };
    // Command1 belongs to D2 as Command25 does to D1; after Esc, D2 still shows the day it had.
    f.Command1->click();
    EXPECT_EQ(f.D2->text(), "17/12/2026");
    // form<rela1>() gives access to a shared instance, so it is unloaded here to keep its dates
    // and state out of the next test.
    descarrega<rela1>();
}

TEST(RelatoriosTelas, ThePrintPreviewsAndSavesThePdfOfTheBoxesPeriod) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    test::Ambiente amb;
    copiaLayouts(amb);
    // The quote is dated 03/12/2026, inside the period from 01/12 to 17/12 that the boxes give
    // once the empty end date has become today.
    insere(arq::cavoro11(), {{{"data", QDate(2026, 12, 3)}, {"cliente", "Ana Souza"}, {"totalorca", "120,00"}, {"doc", "000007"}}});
    Saida saida(amb.arquivo("orcamentos.pdf"));
    rela1& f = form<rela1>();
    // The form is reached through form<rela1>() and not through abreTela, so the company name that
    // would come as an opening parameter is set by hand.
    f.defineEmpresa("Loja Modelo");
    f.D1->setText("01/12/2026");
    // A half-typed end date is refused when the picture is clicked; an empty one counts as today.
    f.D2->setText("1");
    f.Image1->click();
    EXPECT_EQ(amb.dialogos().ultima(), kMsgDataInvalida);
    EXPECT_EQ(f.D2->text(), "1//");
    f.D2->clear();
    int previews = 0;
    // Plays the user inside the preview: it finds the save action by its object name and triggers
    // it, and the path comes from the Saida above. The hook is installed after the refused click,
    // so previews counts the accepted one alone.
    amb.dialogos().aoModal = [&](QWidget* w) {
        auto* dlg = qobject_cast<QPrintPreviewDialog*>(w);
        ASSERT_TRUE(dlg);
        ++previews;
        QAction* salva = dlg->findChild<QAction*>("salvaPdf");
        ASSERT_TRUE(salva);
        salva->trigger();
    };
    f.Image1->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(f.D2->text(), "17/12/2026");
    EXPECT_EQ(saida.pedidos, QStringList{"Salvar PDF"});
    EXPECT_EQ(amb.dialogos().ultima(), "Arquivo PDF gravado em \"" + amb.arquivo("orcamentos.pdf") + "\".");
    // The -layout option keeps the columns of a printed row on one text line, which the row
    // pattern below relies on; the final dash sends the text to standard output.
    const QString t = roda("pdftotext", {"-layout", amb.arquivo("orcamentos.pdf"), "-"});
    EXPECT_TRUE(t.contains("Loja Modelo"));
    EXPECT_TRUE(t.contains(QRegularExpression(R"(Orçamentos emitidos por período\.)")));
    EXPECT_TRUE(t.contains(QRegularExpression(R"(03/12/2026\s+000007\s+Ana Souza\s+120,00)")));
    // The print goes through the scratch table, which afterwards holds exactly the quote that was
    // printed.
    EXPECT_EQ(rascunhoDocs(), QStringList{"000007"});
    descarrega<rela1>();
}

TEST(RelatoriosTelas, TheSpreadsheetHoldsTheRowsAsNumbersAndDatesAndNoPreviewOpens) {
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip is not installed";
    test::Ambiente amb;
    copiaLayouts(amb);
    // Two credits, 1.250,50 and 9,25, and one debit of 30,00, spread over two days and two payment
    // forms, so each column has a sum and a count of its own to check.
    insere(arq::cavoro18(), {{{"tp", "CRÉDITO"}, {"DESCRITIVO", "Venda - 000001"}, {"FORMA", "Dinheiro"},
                              {"valor", "1.250,50"}, {"data", QDate(2026, 12, 15)}},
                             {{"tp", "DÉBITO"}, {"DESCRITIVO", "Sangria"}, {"FORMA", "Dinheiro"}, {"valor", "30,00"},
                              {"data", QDate(2026, 12, 16)}},
                             {{"tp", "CRÉDITO"}, {"DESCRITIVO", "Venda - 000002"}, {"FORMA", "Pix"}, {"valor", "9,25"},
                              {"data", QDate(2026, 12, 16)}}});
    Saida saida(amb.arquivo("caixa"));  // the extension is added
    rela10& f = form<rela10>();
    f.DD1->setText("15/12/2026");
    f.DD2->setText("16/12/2026");
    f.Check1->setChecked(true);
    // With the box ticked, the export must finish without a modal window; any that opens fails the
    // test and gives its class name. The file chooser does not count, since Saida answers it
    // directly.
    amb.dialogos().aoModal = [](QWidget* w) { ADD_FAILURE() << "no window expected: " << w->metaObject()->className(); };
    f.Image2->click();
    EXPECT_EQ(saida.pedidos, QStringList{"Gerar arquivo para o Excel"});
    const QString arquivo = amb.arquivo("caixa.xlsx");
    EXPECT_EQ(amb.dialogos().ultima(), "Planilha gravada em \"" + arquivo + "\".");

    // An xlsx file is a zip archive. Texts are kept in the shared strings and cells refer to them
    // by index, so titles are looked up in one part and numbers in the other.
    const QString folha = roda("unzip", {"-p", arquivo, "xl/worksheets/sheet1.xml"});
    const QString textos = roda("unzip", {"-p", arquivo, "xl/sharedStrings.xml"});
    ASSERT_FALSE(folha.isEmpty());
    for (const char* s : {"Data", "Tipo", "Descrição", "Forma", "Crédito", "Débito", "Venda - 000001", "Sangria", "Pix", "DÉBITO"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(s))) << s;
    // Credits in column E and debits in F as numbers; the dates as serial numbers in A.
    auto numeros = [&](const QString& col) {
        double soma = 0;
        int n = 0;
        // Matches a cell that holds nothing but a value, and captures its row and its number. The
        // column letter is followed directly by digits, so E does not match a column such as AE.
        const QRegularExpression re(QStringLiteral(R"re(<c r="%1(\d+)"[^>]*><v>([-\d.]+)</v></c>)re").arg(col));
        for (auto it = re.globalMatch(folha); it.hasNext();) {
            const auto m = it.next();
            // The header cells hold shared string indexes in the same value tag, and would
            // otherwise be added as if they were amounts.
            if (m.captured(1) == u"1") continue;
            soma += m.captured(2).toDouble();
            ++n;
        }
        return std::pair{n, soma};
    };
    // 1250.50 plus 9.25 is 1259.75. These fractions are exact in binary, so comparing doubles for
    // equality works; other amounts might need a tolerance. The count of two also shows that a
    // debit row puts no number in the credit column.
    EXPECT_EQ(numeros("E"), (std::pair{2, 1259.75}));
    EXPECT_EQ(numeros("F"), (std::pair{1, 30.0}));
    EXPECT_EQ(numeros("A"), (std::pair{3, 46371.0 + 46372.0 + 46372.0}));  // 15 and 16/12/2026
    descarrega<rela10>();
}

// The quotes and the service orders share a layout: the quotes' spreadsheet carries none of the
// service-order columns, the service orders' carries them.
TEST(RelatoriosTelas, TheQuotesSpreadsheetHasNoServiceOrderColumns) {
    if (QStandardPaths::findExecutable("unzip").isEmpty()) GTEST_SKIP() << "unzip is not installed";
    test::Ambiente amb;
    copiaLayouts(amb);
    insere(arq::cavoro11(), {{{"data", QDate(2026, 12, 17)}, {"cliente", "Ana Souza"}, {"totalorca", "100,00"}, {"doc", "000001"}}});
    insere(arq::cavoro14(), {{{"cd", "000001"}, {"data", QDate(2026, 12, 17)}, {"a1", "Bia Lima"}, {"s23", "Aberta"},
                              {"s25", ""}, {"vv5", "50,00"}}});
    amb.dialogos().aoModal = [](QWidget* w) { ADD_FAILURE() << "no window expected: " << w->metaObject()->className(); };
    // The export is kept as a function so that it runs only once the Saida of its own case is in
    // place.
    struct Caso {
        const char* nome;
        std::function<void()> exporta;
        QString cliente;
        bool colunasDeServico;
    };
    const Caso casos[] = {
        {"quotes", [] {
             // The date boxes are left alone: they start on 17/12/2026, the date of both rows
             // inserted above.
             rela1& f = form<rela1>();
             f.Check1->setChecked(true);
             f.Image1->click();
             descarrega<rela1>();
         }, "Ana Souza", false},
        {"service orders", [] {
             rela2& f = form<rela2>();
             f.Check1->setChecked(true);
             f.Image1->click();
             descarrega<rela2>();
         }, "Bia Lima", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Created anew on each pass, so each case writes its own file and the previous chooser
        // returns before the next one.
        Saida saida(amb.arquivo(c.nome));
        c.exporta();
        const QString textos = roda("unzip", {"-p", amb.arquivo(c.nome) + ".xlsx", "xl/sharedStrings.xml"});
        EXPECT_TRUE(textos.contains("Cliente")) << textos.toStdString();
        EXPECT_TRUE(textos.contains(c.cliente));
        // The same three titles are checked in both directions: absent from the quotes, present in
        // the service orders.
        for (const char* titulo : {"Status", "Técnico", "Serviços"})
            EXPECT_EQ(textos.contains(QString::fromUtf8(titulo)), c.colunasDeServico) << titulo;
    }
}

TEST(RelatoriosTelas, AnEmptyFilterIsRefusedAndTheScratchTableKeepsTheLastPrint) {
    test::Ambiente amb;
    // A marker row: had a refused click already cleared or rewritten the scratch table, this row
    // would no longer be its sole content.
    relat::gravaRascunho({{{"doc", "anterior"}}});
    struct Caso {
        std::function<void()> clica;
        QString mensagem;
        std::function<QWidget*()> caixa;
    };
    rela3& v = form<rela3>();
    rela7& p = form<rela7>();
    rela8& r = form<rela8>();
    rela11& c = form<rela11>();
    // The lambdas hold references to the four forms, so the forms may be unloaded only after the
    // last case has run.
    const Caso casos[] = {
        {[&] { v.Image3->click(); }, "Selecione o cliente antes.", [&] { return v.A5; }},
        {[&] { v.Image4->click(); }, "Selecione o produto antes.", [&] { return v.Combo1; }},
        {[&] { v.Image8->click(); }, "Selecione o vendedor antes.", [&] { return v.Combo2; }},
        {[&] { p.Image2->click(); }, "Selecione o status antes.", [&] { return p.A2; }},
        {[&] { p.Image3->click(); }, "Selecione o fornecedor antes.", [&] { return p.A5; }},
        {[&] { r.Image3->click(); }, "Selecione o cliente antes.", [&] { return r.A5; }},
        {[&] { r.Image6->click(); }, "Selecione o grupo antes.", [&] { return r.A7; }},
        {[&] { c.Image1->click(); }, "Selecione o nome antes.", [&] { return c.tec; }},
    };
    amb.dialogos().aoModal = [](QWidget* w) { ADD_FAILURE() << "no window expected: " << w->metaObject()->className(); };
    for (const Caso& k : casos) {
        amb.dialogos().mensagens.clear();
        k.clica();
        // The whole list of messages is compared, so a second message after the refusal would fail
        // as well.
        EXPECT_EQ(amb.dialogos().textos(), QStringList{k.mensagem});
        EXPECT_EQ(rascunhoDocs(), QStringList{"anterior"});
    }
    for (Form* f : std::initializer_list<Form*>{&v, &p, &r, &c}) f->descarrega();
}

TEST(RelatoriosTelas, NameBoxesCompleteFromTheirListsAlsoOnEnter) {
    test::Ambiente amb;
    insere(arq::cavoro3(), {{{"A1", "Distribuidora Norte"}}, {{"A1", "Atacado Silva"}}, {{"A1", "Atacado Souza"}}});
    rela7& f = form<rela7>();
    ASSERT_EQ(f.A5->count(), 3);
    // Atacado Silva was inserted second but comes first: the list is sorted by name, not by order
    // of entry. Nothing is selected beforehand.
    EXPECT_EQ(f.A5->itemText(0), "Atacado Silva");
    EXPECT_EQ(f.A5->currentText(), "");
    f.show();
    f.activateWindow();
    f.A5->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Typed in lower case, the text matches only Atacado Souza, and the box takes the spelling of
    // the list.
    QTest::keyClicks(f.A5->lineEdit(), "atacado so");
    EXPECT_EQ(f.A5->currentText(), "Atacado Souza");
    f.A5->setEditText("Atacado S");
    // setEditText is not typing, so nothing has completed yet. Position 9 is the end of "Atacado
    // S", where a user would be when pressing Enter; both names fit, and the first in the list,
    // Atacado Silva, wins.
    f.A5->lineEdit()->setCursorPosition(9);
    enter(f.A5->lineEdit());
    EXPECT_EQ(f.A5->currentText(), "Atacado Silva");
    descarrega<rela7>();
}

TEST(RelatoriosTelas, CommissionTakesTheSellersPercentagesBeforeEveryPrint) {
    test::Ambiente amb;
    copiaLayouts(amb);
    // Rui is stored twice with the same percentages and must appear once in the list, which
    // therefore has two names, Ana first.
    insere(arq::cavoro5(), {{{"a1", "Rui"}, {"c1", "10"}, {"c2", "2,5"}}, {{"a1", "Rui"}, {"c1", "10"}, {"c2", "2,5"}},
                            {{"a1", "Ana"}, {"c1", "5"}, {"c2", "1"}}});
    rela11& f = form<rela11>();
    EXPECT_EQ(f.tec->count(), 2);
    EXPECT_EQ(f.tec->itemText(0), "Ana");
    // The lookup ignores case: rui finds the percentages stored for Rui.
    f.tec->setEditText("rui");
    f.buscaPercentuais();
    EXPECT_EQ(f.C1->text(), "10");
    EXPECT_EQ(f.C2->text(), "2,5");
    int previews = 0;
    amb.dialogos().aoModal = [&](QWidget* w) {
        EXPECT_TRUE(qobject_cast<QPrintPreviewDialog*>(w));
        ++previews;
    };
    // Typed percentages count only for a name no user bears.
    f.C1->setText("50");
    // The click looks the seller up again before printing, so the typed 50 gives way to the stored
    // 10.
    f.Image1->click();
    EXPECT_EQ(f.C1->text(), "10");
    f.tec->setEditText("Zé");
    f.C1->setText("50");
    f.Image1->click();
    EXPECT_EQ(f.C1->text(), "50");
    EXPECT_EQ(previews, 2);
    Db db = Db::open(arq::cavoro12());
    // No sales or services were inserted, so the scratch table is empty; the two previews counted
    // above opened all the same.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 0);

    // A percentage that is not a number, typed or stored, is refused before the print (it would
    // print a commission of 0,00); the box named gets the focus.
    Db::open(arq::cavoro5()).exec("UPDATE cada SET c2 = 'dois' WHERE a1 = 'Ana'");
    struct Caso { QString vendedor, c1; QString legenda; QLineEdit* caixa; };
    // Zé is no user, so the typed "cinco" stays and is refused. For Ana the empty first box is
    // filled with her stored 5, and the refusal falls on the second, stored as "dois".
    const Caso casos[] = {{"Zé", "cinco", "Comissão Serviços", f.C1}, {"Ana", "", "Comissão Produtos", f.C2}};
    f.show();
    for (const Caso& c : casos) {
        f.tec->setEditText(c.vendedor);
        f.C1->setText(c.c1);
        f.Image1->click();
        EXPECT_TRUE(amb.dialogos().ultima().startsWith(c.legenda + " inválida: ")) << amb.dialogos().ultima().toStdString();
        // focusWidget gives the form's own focus child even when the window is not the active one,
        // so this check does not depend on activation.
        EXPECT_EQ(f.focusWidget(), c.caixa);
    }
    EXPECT_EQ(previews, 2);
    descarrega<rela11>();
}

TEST(RelatoriosTelas, StockFillsTheGridAndTotalsThenAsksBeforeThePrint) {
    test::Ambiente amb;
    copiaLayouts(amb);
    // The screw has 10 in and 2,5 out, which leaves 7,5: at 2,00 each that makes 15,00 and at 5,00
    // each 37,50. The saw has no movements, so its stock is 0 and it adds nothing to either total.
    insere(arq::cavoro6(), {{{"CD", "000001"}, {"A3", "Parafuso"}, {"A10", "2,00"}, {"A12", "5,00"}},
                            {{"CD", "000002"}, {"A3", "Serrote"}, {"A10", "9,00"}, {"A12", "19,00"}}});
    insere(arq::cavoro17(), {{{"codigo", "000001"}, {"qtda", "10"}, {"operacao", "Entrada"}},
                             {{"codigo", "000001"}, {"qtda", "2,5"}, {"operacao", "Saída"}}});
    rela9& f = form<rela9>();
    EXPECT_EQ(f.Grid1->rowCount(), 0);
    EXPECT_EQ(f.t1->text(), "0");
    EXPECT_TRUE(f.Option1->isChecked());
    int previews = 0;
    amb.dialogos().aoModal = [&](QWidget*) { ++previews; };
    f.Option2->setChecked(true);
    // The scripted answer declines the print. The grid, the totals and the scratch table are
    // filled before the question, so they can be checked although no preview opens.
    amb.dialogos().respostas = {false};
    f.Image1->click();
    EXPECT_EQ(amb.dialogos().textos(), QStringList{"Confirma impressão?"});
    // The grid lists both products even with Option2 chosen; that option narrows only what goes to
    // the scratch table.
    ASSERT_EQ(f.Grid1->rowCount(), 2);
    EXPECT_EQ(f.Grid1->texto(0, 0), "7,5");
    EXPECT_EQ(f.Grid1->texto(0, 3), "2,00");
    EXPECT_EQ(f.Grid1->texto(1, 0), "0");
    EXPECT_EQ(f.t1->text(), "15,00");
    EXPECT_EQ(f.t2->text(), "37,50");
    EXPECT_EQ(previews, 0);
    Db db = Db::open(arq::cavoro12());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 1);  // only the product with stock
    f.Option1->setChecked(true);
    amb.dialogos().respostas = {true};
    f.Image1->click();
    EXPECT_EQ(previews, 1);
    // Two rows and not three: with Option1 both products are written, and the row left by the
    // declined print has been replaced, not added to.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM cada").toInt(), 2);
    descarrega<rela9>();
}
