// A window never changes what it did not edit: every editor of the program, opened on a stored
// record with odd but valid values (four and more decimals, accents, long texts, empty optional
// fields), also as an earlier version stored it (other value forms, empty and Null fields, times
// with seconds, rows in another order) and with a related record changed meanwhile by another
// copy, saved without a change leaves every row of every data file as it was (not even rewritten
// alike), and saved with one field changed changes that field alone. The editors are found through
// the screen registry: each registered screen names the editors it leads to, or why it has none,
// so a new screen cannot slip past the sweep.
#include "apoio_inicio.h"
#include "accounts/arquivos.h"
#include "accounts/contas_telas.h"
#include "agenda/agenda_grava.h"
#include "agenda/arquivos.h"
#include "cash/arquivos.h"
#include "cash/caixa_grava.h"
#include "cash/recibo_grava.h"
#include "catalogue/arquivos.h"
#include "catalogue/caixavalor.h"
#include "catalogue/produtos_telas.h"
#include "catalogue/servicos_telas.h"
#include "common/db.h"
#include "common/ui/forms.h"
#include "common/ui/telas.h"
#include "orders/arquivos.h"
#include "orders/pedido_grava.h"
#include "registers/arquivos.h"
#include "registers/clientes.h"
#include "registers/fornecedores.h"
#include "sales/arquivos.h"
#include "sales/venda.h"
#include "sales/venda_fecha.h"
#include "sales/venda_grava.h"
#include "sales/venda_impe.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico_grava.h"
#include "settings/arquivos.h"
#include "settings/configuracoes.h"
#include "settings/empresa.h"
#include "settings/usuarios_grava.h"
#include "shell/arquivos_programa.h"
#include "shell/telas.h"
#include "stock/arquivos.h"
#include "stock/estoque_grava.h"
#include "store/config_remota.h"
#include "store/loja_telas.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <sqlite3.h>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// One stored row: its table, its rowid and its column texts ("<nulo>" for Null).
struct Linha {
    QString tabela;
    qint64 rowid = 0;
    std::vector<std::pair<QString, QString>> colunas;
    // The row as compared: with its rowid (a row deleted and written again alike is another row)
    // or by its values alone.
    QString texto(bool comRowid) const {
        QStringList c;
        if (comRowid) c << QStringLiteral("rowid=%1").arg(rowid);
        for (const auto& [n, v] : colunas) c << n + u'=' + v;
        return tabela + u':' + c.join(u'|');
    }
};

// Every row of every table of every data file of the folder.
std::map<QString, std::vector<Linha>> linhasDosArquivos(const QString& pasta) {
    fechaConexoesGuardadas();
    std::map<QString, std::vector<Linha>> out;
    for (const QString& nome : QDir(pasta).entryList({QStringLiteral("*.Mdb"), QStringLiteral("*.mdb")}, QDir::Files)) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QDir(pasta).filePath(nome).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            out[nome].push_back({QStringLiteral("(não abre)"), 0, {}});
            sqlite3_close(db);
            continue;
        }
        QStringList tabelas;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) tabelas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const QString& t : tabelas) {
            // Tables without rowid (none of ours) are read by their values alone.
            const bool comRowid = sqlite3_prepare_v2(db, QStringLiteral("SELECT rowid, * FROM \"%1\"").arg(t).toUtf8().constData(),
                                                     -1, &st, nullptr) == SQLITE_OK;
            if (!comRowid) {
                sqlite3_finalize(st);
                sqlite3_prepare_v2(db, QStringLiteral("SELECT 0, * FROM \"%1\"").arg(t).toUtf8().constData(), -1, &st, nullptr);
            }
            while (sqlite3_step(st) == SQLITE_ROW) {
                Linha l{t, sqlite3_column_int64(st, 0), {}};
                for (int i = 1; i < sqlite3_column_count(st); ++i) {
                    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                    l.colunas.emplace_back(QString::fromUtf8(sqlite3_column_name(st, i)),
                                           v ? QString::fromUtf8(v) : QStringLiteral("<nulo>"));
                }
                out[nome].push_back(std::move(l));
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
    }
    return out;
}

// The rows as compared, each file's sorted (a row is compared by its values, not by the file's
// bytes or its place).
std::map<QString, QStringList> textos(const std::map<QString, std::vector<Linha>>& arquivos, bool comRowid) {
    std::map<QString, QStringList> out;
    for (const auto& [arquivo, linhas] : arquivos) {
        QStringList& l = out[arquivo];
        for (const Linha& x : linhas) l << x.texto(comRowid);
        l.sort();
    }
    return out;
}

// The rows that differ, for the message: "-" before, "+" after.
QString diferencas(const std::map<QString, QStringList>& antes, const std::map<QString, QStringList>& depois) {
    QStringList menos, mais;
    std::map<QString, QStringList> todos = antes;
    for (const auto& [k, v] : depois) todos[k];
    for (const auto& [arquivo, _] : todos) {
        const QStringList a = antes.count(arquivo) ? antes.at(arquivo) : QStringList();
        const QStringList b = depois.count(arquivo) ? depois.at(arquivo) : QStringList();
        for (const QString& l : a)
            if (!b.contains(l)) menos << QStringLiteral("- %1 %2").arg(arquivo, l);
        for (const QString& l : b)
            if (!a.contains(l)) mais << QStringLiteral("+ %1 %2").arg(arquivo, l);
    }
    const qsizetype n = menos.size() + mais.size();
    QStringList d = menos.mid(0, 4) + mais.mid(0, 4);
    if (n > d.size()) d << QStringLiteral("... (%1 linhas diferentes)").arg(n);
    return d.join(u'\n');
}

void insere(const FileLayout& f, const Fields& campos, const QString& tabela = QStringLiteral("cada")) {
    Db::open(f).insert(tabela, campos);
}

const QString kLongo = QStringLiteral(
    "Observação com acentuação — çãõéíú ÁÊÔ; texto longo que passa de uma linha de tela e segue "
    "com vírgulas, \"aspas\" e apóstrofo d'água até quase trezentos caracteres, para ver se alguma "
    "janela o corta, o apara ou o reformata ao gravar sem que ninguém tenha mexido nele.");

// One field the user changes on the open editor: the box (its object name) and the text typed
// there, and what the save stores of it in the record's rows (code 000001) of a file.
struct Edicao {
    QString caixa, digitado;
    const FileLayout* arquivo;
    QString coluna, guardado;
    // What the save itself writes beside it (column, stored text): the day of a receipt's save.
    std::vector<std::pair<QString, QString>> tambem = {};
};

// One editor of the sweep: what it finds stored and how it is opened on it and saved.
struct Editor {
    QString nome;
    std::function<void()> semeia;
    // Opens the editor on the stored record, runs `entre` once the record is on the screen (another
    // copy's change, the user's edit) and saves it; the answers its questions need are scripted here.
    std::function<void(test::ScriptedDialogs&, const std::function<void()>& entre)> abreEGrava;
    // The message the save ends with ("" when the editor's own steps check that it saved).
    QString aviso = QStringLiteral("Operação realizada com sucesso.");
    // The record as an earlier version stored it (after semeia): other value forms, empty and Null
    // fields, times with seconds, rows in another order. None: the editor's record has no older form.
    std::function<void()> antigo = {};
    // The field the user changes in the edited cases.
    std::optional<Edicao> edicao = {};
    // A related record another copy changes while the editor is open; none when the editor shows none.
    std::function<void()> outraCopia = {};
};

// The user passes through every box (Tab in and out of each) without typing.
void passaPorTodas(QWidget* janela) {
    for (QWidget* w : janela->findChildren<QWidget*>()) {
        if (!(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w))) continue;
        if (qobject_cast<QComboBox*>(w->parentWidget())) continue;  // a combo box's own line: the box itself
        QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason), sai(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &entra);
        QCoreApplication::sendEvent(w, &sai);
    }
}

template <class F>
void abreEGravaCadastro(test::ScriptedDialogs& d, const QString& cd, const std::function<void()>& entre) {
    F& e = form<F>();
    e.NR->setText(cd);
    e.busca();
    passaPorTodas(&e);
    entre();
    d.respostas = {false};  // "Deseja limpar a tela...?"
    e.Image6->click();      // the save picture, as the user saves
}

// The user types `texto` into the box `nome` of `janela`: in, the text, out.
void digita(QWidget* janela, const QString& nome, const QString& texto) {
    QWidget* w = nullptr;
    for (QWidget* c : janela->findChildren<QWidget*>(nome))
        if (qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) || qobject_cast<QPlainTextEdit*>(c)) w = c;
    ASSERT_TRUE(w) << nome.toStdString();
    QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason), sai(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &entra);
    if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setEditText(texto);
    else static_cast<QPlainTextEdit*>(w)->setPlainText(texto);
    QCoreApplication::sendEvent(w, &sai);
}

std::vector<Editor> editores() {
    std::vector<Editor> v;
    const auto pessoa = [](const QString& nome) {
        return Fields{{"A1", nome}, {"A2", "Rua São João, 1.234 — fundos"}, {"A3", "Centro Histórico"}, {"A4", "São Paulo"},
                      {"A5", "SP"}, {"A6", "01310-100"}, {"A7", "(11) 3333-4444"}, {"A8", ""}, {"A9", ""},
                      {"A10", "ana.luiza@exemplo.com.br"}, {"A11", ""}, {"A12", ""}, {"A13", "11.222.333/0001-81"},
                      {"A14", ""}, {"A15", kLongo}, {"A16", "Apto 12 B"}, {"A17", ""}};
    };
    v.push_back({"clientes_grava",
                 [&] {
                     Fields f = pessoa(QStringLiteral("José D'ávila Araújo"));
                     f.insert(f.begin(), {"cd", "000001"});
                     for (const auto& c : Fields{{"d", "05"}, {"m", "03"}, {"TB", "2"}, {"data", QDate(2024, 2, 29)}}) f.push_back(c);
                     insere(arq::cavoro2(), f);
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) { abreEGravaCadastro<clientes_grava>(d, "000001", entre); }});
    v.push_back({"fornecedores_grava",
                 [&] {
                     Fields f = pessoa(QStringLiteral("Distribuidora D'ávila"));
                     f.insert(f.begin(), {"cd", "000001"});
                     insere(arq::cavoro3(), f);
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) { abreEGravaCadastro<fornecedores_grava>(d, "000001", entre); }});
    v.push_back({"produtos_grava",
                 [] {
                     insere(arq::cavoro6(), {{"CD", "000001"}, {"A1", "P-01"}, {"A2", "7891234567895"}, {"A3", "Pão de açúcar 500 g"},
                                             {"A4", "UN"}, {"A5", ""}, {"A6", ""}, {"A7", ""}, {"A8", ""}, {"A9", "Ativo"},
                                             {"A10", "1,23456"}, {"A11", "33,3333"}, {"A12", "1.234,5678"}, {"A13", "2,5"},
                                             {"A14", "19059090"}, {"A15", kLongo}, {"A16", "1,5"}, {"f1", ""},
                                             {"data", QVariant()}, {"estoque", "0"}, {"Check1", "0"}, {"Check2", "0"},
                                             {"x1", ""}, {"x2", ""}, {"A31", ""}});
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) { abreEGravaCadastro<produtos_grava>(d, "000001", entre); }});
    v.push_back({"servicos_grava",
                 [] {
                     insere(arq::cavoro4(), {{"cd", "000001"}, {"A1", "Formatação e instalação"}, {"A2", "1h30"},
                                             {"A3", kLongo}, {"A4", "12,3456"}, {"A5", "1.234,5"}});
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) { abreEGravaCadastro<servicos_grava>(d, "000001", entre); }});
    v.push_back({"ordemdeservico_grava",
                 [] {
                     Fields cab{{"cd", "000001"}, {"a1", "José D'ávila Araújo"}, {"A2", "Rua São João, 1.234"}, {"A3", "Centro"},
                                {"A4", "São Paulo"}, {"A5", "SP"}, {"A6", "01310-100"}, {"A7", "(11) 3333-4444"}, {"A8", ""},
                                {"A9", ""}, {"A10", ""}, {"A11", ""}, {"A14", ""}, {"s1", kLongo}, {"s2", "Não liga — fonte?"},
                                {"s3", ""}, {"s4", ""}, {"s20", QDate(2026, 12, 1)}, {"s21", QVariant()}, {"data", QDate(2026, 11, 30)},
                                {"s22", "Notebook"}, {"s23", "Aberta"}, {"s24", "Rui"}, {"s25", "Série X-9"}, {"s26", ""},
                                {"vv1", "12,3456"}, {"vv2", "1.234,5"}, {"vv3", "0"}, {"vv4", "1,005"}, {"vv5", "1.245,8"}};
                     Fields l1 = cab;
                     for (const auto& c : Fields{{"qtda", "1,5"}, {"codigo", "000001"}, {"descricao", "Formatação"}, {"valor", "8,2304"}, {"tp", "S"}}) l1.push_back(c);
                     Fields l2 = cab;
                     for (const auto& c : Fields{{"qtda", "2"}, {"codigo", ""}, {"descricao", "Cabo — 1,5 m"}, {"valor", "0,0555"}, {"tp", "P"}}) l2.push_back(c);
                     // The installation's site address (an opening records the default of a missing one).
                     insere(arq::cavoro1(), {{"chave", "os_site"}, {"valor", "https://exemplo.com.br/os/"}}, "enderecos");
                     insere(arq::cavoro4(), {{"cd", "000001"}, {"A1", "Formatação"}, {"A4", "8,2304"}});
                     insere(arq::cavoro14(), l1);
                     insere(arq::cavoro14(), l2);
                     // Another order after it: its rows written again would not take their old places.
                     Fields outra = l2;
                     outra[0].second = "000002";
                     insere(arq::cavoro14(), outra);
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) { abreEGravaCadastro<ordemdeservico_grava>(d, "000001", entre); }});
    v.push_back({"caixa_grava",
                 [] {
                     insere(arq::cavoro18(), {{"cd", "000001"}, {"tp", "CRÉDITO"}, {"DESCRITIVO", "Sinal — conserto do açaí"},
                                              {"DOCUMENTO", "A-77"}, {"FORMA", "DINHEIRO"}, {"valor", "1.234,5"},
                                              {"data", QDate(2026, 12, 3)}});
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) {
                     caixa_grava& e = form<caixa_grava>();
                     e.NR->setText("000001");
                     e.busca();
                     entre();
                     d.respostas = {false};
                     e.grava();
                 }});
    v.push_back({"recibo_grava",
                 [] {
                     insere(arq::cavoro9(), {{"cd", "000001"}, {"data", QDate(2026, 12, 3)}, {"A1", "1.234,5"},
                                             {"A2", "mil duzentos e trinta e quatro reais e cinquenta centavos"},
                                             {"A3", "Conceição D'ávila"}, {"A4", kLongo.left(200)}, {"A6", ""}, {"A7", "Zé"},
                                             {"A10", ""}});
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) {
                     recibo_grava& e = form<recibo_grava>();
                     e.NR->setText("000001");
                     e.busca();
                     entre();
                     d.respostas = {false};
                     e.grava();
                 }});
    for (const bool receber : {true, false}) {
        v.push_back({receber ? "receber_grava" : "pagar_grava",
                     [receber] {
                         insere(receber ? arq::cavoro7() : arq::cavoro8(),
                                {{"cd", "000001"}, {"a1", QDate(2026, 12, 20)}, {"a2", receber ? "Receber" : "Pagar"}, {"A3", "NF 12/3"},
                                 {"a4", "1.234,5"}, {"A5", "Distribuidora D'ávila"}, {"A6", kLongo}, {"A7", ""},
                                 {"A8", QVariant()}, {"A9", "0"}, {"A10", ""}, {"A11", "Pgto. fornecedor — 1/3"}});
                     },
                     [receber](test::ScriptedDialogs& d, const std::function<void()>& entre) {
                         EditorContas& e = receber ? static_cast<EditorContas&>(form<receber_grava>())
                                                   : static_cast<EditorContas&>(form<pagar_grava>());
                         e.NR->setText("000001");
                         e.busca();
                         entre();
                         d.respostas = {false};
                         e.grava();
                     }});
    }
    v.push_back({"agenda_grava",
                 [] {
                     insere(arq::cavoro16(), {{"cd", "000001"}, {"data", QDate(2026, 12, 24)}, {"hora", "09:30"},
                                              {"cliente", "Conceição D'ávila"}, {"fone", ""}, {"tarefa", kLongo}});
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) {
                     agenda_grava& e = form<agenda_grava>();
                     e.NR->setText("000001");
                     e.busca();
                     entre();
                     d.respostas = {false};
                     e.grava();
                 }});
    v.push_back({"usuarios_grava",
                 [] { test::usuario(QStringLiteral("Zé Araújo"), QStringLiteral("s3nh@ çá")); },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) {
                     usuarios_grava& e = form<usuarios_grava>();
                     e.NR->setText("000001");
                     e.busca();
                     entre();
                     d.respostas = {false};
                     e.grava();
                 }});
    v.push_back({"estoque_grava",
                 [] {
                     insere(arq::cavoro6(), {{"CD", "000001"}, {"A3", "Parafuso"}, {"A10", "0,0333"}, {"A12", "0,05"}, {"Check2", "0"}});
                     for (const auto& [q, valor] : {std::pair{"1.000", "0,0333333333"}, std::pair{"2,5", "1.234,5"}})
                         insere(arq::cavoro17(), {{"cd", "000001"}, {"data", QDate(2026, 12, 3)}, {"operacao", "Entrada"},
                                                  {"fornecedor", "Distribuidora D'ávila"}, {"documento", "NF 1000"},
                                                  {"codigo", "000001"}, {"qtda", q}, {"descricao", "Parafuso"}, {"valor", valor},
                                                  {"vv1", "3.119,58"}, {"vv2", "0"}, {"vv3", ""}, {"vv4", ",5"}, {"vv5", "3.119,08"}});
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) {
                     estoque_grava& e = form<estoque_grava>();
                     e.NR->setText("000001");
                     e.busca();
                     e.MM->setText("30");
                     entre();
                     d.respostas = {true, false};  // "Confirma movimentação?", "Deseja limpar ...?"
                     e.grava();
                 }});
    v.push_back({"pedido_grava",
                 [] {
                     Fields cab{{"CD", "000001"}, {"d1", QDate(2026, 12, 1)}, {"d2", QVariant()}, {"d3", QVariant()}};
                     const char* oo[] = {"Orçamento", "Zé Araújo", "José D'ávila Araújo", "", "(11) 3333-4444", "", "",
                                         "Rua São João, 1.234", "Centro", "São Paulo", "Reforma da cozinha — 2º andar", "",
                                         "SP", "", "30/60/90 dias", ""};
                     for (int i = 1; i <= 16; ++i) cab.emplace_back(QStringLiteral("OO%1").arg(i), QString::fromUtf8(oo[i - 1]));
                     cab.emplace_back("OO17", kLongo);
                     for (const auto& c : Fields{{"V1", "1,005"}, {"V2", "12,3456"}, {"V3", "0"}, {"V4", "11,34"}}) cab.push_back(c);
                     insere(arq::cavoro70x(), cab);
                     insere(arq::cavoro74(), {{"CD", "000001"}, {"data", QDate(2026, 12, 1)}, {"cliente", "José D'ávila Araújo"},
                                              {"OBRA", "Reforma da cozinha — 2º andar"}, {"A1", "1,5"}, {"A2", "Azulejo 20×20 — caixa"},
                                              {"A3", ""}, {"A4", "CX"}, {"V1", "8,2304"}, {"V2", "12,3456"}});
                     insere(arq::cavoro75(), {{"CD", "000001"}, {"cliente", "José D'ávila Araújo"},
                                              {"OBRA", "Reforma da cozinha — 2º andar"}, {"data", QDate(2026, 12, 1)},
                                              {"v1", "5,00"}, {"A1", "Sinal"}, {"A2", "Caixa"}});
                     insere(arq::cavoro75(), {{"CD", "000001"}, {"cliente", "José D'ávila Araújo"},
                                              {"OBRA", "Reforma da cozinha — 2º andar"}, {"data", QDate(2027, 1, 15)},
                                              {"v1", "6,34"}, {"A1", "Parcela"}, {"A2", "C. Receber"}});
                     // The instalment's receivable, with the slip and note the owner gave it.
                     insere(arq::cavoro7(), {{"cd", "000001"}, {"A1", QDate(2027, 1, 15)}, {"A2", "Receber"}, {"A3", "000001"},
                                             {"A4", "6,34"}, {"A5", "José D'ávila Araújo"}, {"A6", "Ligar antes"}, {"A7", ""},
                                             {"A9", "0"}, {"A10", "BOL-1"}, {"A11", "Obra: José D'ávila Araújo"}});
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) {
                     pedido_grava& e = form<pedido_grava>();
                     e.NR->setText("000001");
                     e.busca();
                     entre();
                     d.respostas = {false};
                     e.grava();
                 }});
    v.push_back({"venda",
                 [] {
                     // A sale of an earlier day stored by the sale's own writer: a unit price of four
                     // decimals, a discount, part in cash and part on credit with its own due date.
                     Venda venda;
                     venda.cli = QStringLiteral("Conceição D'ávila");
                     venda.tel = QStringLiteral("(11) 3333-4444");
                     venda.tb = QStringLiteral("1");
                     venda.entrega = {QStringLiteral("Rua São João"), QStringLiteral("1.234 B"), QStringLiteral("Centro"),
                                      QStringLiteral("São Paulo"), QStringLiteral("SP"), QStringLiteral("01310-100"),
                                      QStringLiteral("Portão azul — fundos"), QString()};
                     venda.adicionaLinha("000001", QStringLiteral("Pão de açúcar 500 g"), "000001", "1,5", Money::fromText(u"8,2304"));
                     venda.adicionaLinha("000002", QStringLiteral("Café"), "000002", "2", Money::fromText(u"2,5"));
                     Fechamento f = Fechamento::novo(venda.vlr, {QStringLiteral("Dinheiro"), QStringLiteral("FIADO")});
                     f.DD1 = QStringLiteral("10");
                     f.DD2 = QStringLiteral("1,74");
                     f.tt = QStringLiteral("15,61");
                     f.grade = {{QStringLiteral("Dinheiro"), QStringLiteral("5,61"), {}}, {QStringLiteral("FIADO"), QStringLiteral("10,00"), {}}};
                     f.A1 = QStringLiteral("FIADO");
                     f.a7 = QStringLiteral("Zé Araújo");
                     f.vencimentoFiado = QDate(2027, 1, 15);
                     gravaVenda(venda, f);
                     // Saved on an earlier day, the unit price kept with all its decimals.
                     Db::open(arq::cavoro13()).exec("UPDATE cada SET data = ?", {QDate(2026, 12, 2)});
                     Db::open(arq::cavoro13()).exec("UPDATE cada SET unitario = '8,2304' WHERE codigo = '000001'");
                     Db::open(arq::cavoro24()).exec("UPDATE cada SET data = ?", {QDate(2026, 12, 2)});
                     Db::open(arq::cavoro18()).exec("UPDATE cada SET data = ?", {QDate(2026, 12, 2)});
                 },
                 [](test::ScriptedDialogs& d, const std::function<void()>& entre) {
                     definePagamentoVenda({});
                     venda& v = form<venda>();
                     v.estado().orca = QStringLiteral("000001");
                     v.busca();
                     passaPorTodas(&v);
                     entre();
                     bool gravada = false;
                     // F1 to the payment, F2 there as it came up; the receipt form means the sale was saved.
                     d.aoModal = [&](QWidget* w) {
                         if (auto* f = qobject_cast<venda_fecha*>(w)) {
                             QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
                             f->teclaForm(&f2);
                         } else if (qobject_cast<venda_impe*>(w)) {
                             gravada = true;
                         }
                     };
                     QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
                     v.teclaForm(&f1);
                     d.aoModal = {};
                     EXPECT_TRUE(gravada) << d.textos().join(u'\n').toStdString();
                 },
                 QString()});
    v.push_back({"empresa",
                 [] {
                     // The company record and its NFC-e row as this form writes them (the NFC-e
                     // row repeats the company's name and address), with odd values in the rest.
                     // Stored by the settings' own writers (the name and phone encoded, the secrets
                     // sealed, as they keep them).
                     gravaEmpresa(
                         {{"nome", "Padaria Pão d'Ouro — Conceição & Filhos"}, {"x2", "(11) 3333-4444"}, {"x3", "11.222.333/0001-81"},
                          {"x4", "Rua São João"}, {"x5", "1.234 B"}, {"x6", "Centro Histórico"}, {"x7", "São Paulo"},
                          {"x8", "SP"}, {"x9", ""}, {"x10", "contato@pãodouro.com.br"}, {"x11", ""}, {"x12", "s3nh@ d'água çá"},
                          {"x13", ""}, {"x14", "123.456.789.110"}, {"x15", "tk-9f8e7d6c5b4a"}, {"x16", ""}, {"x20", ""},
                          {"x21", ""}, {"x22", ""}, {"x23", ""}, {"x24", ""}, {"x25", ""}, {"x26", ""}, {"x27", ""},
                          {"logo", ""}, {"Check1", "1"}, {"Check2", "0"}, {"n3", "0"}, {"S12", "N"}},
                         {{"boleto", "https://boleto.exemplo.com.br/"}});
                     gravaNfce({{"nome", "Padaria Pão d'Ouro — Conceição & Filhos"}, {"fanta", "Padaria Pão d'Ouro — Conceição & Filhos"},
                                {"end", "Rua São João 1.234 B Centro Histórico"}, {"numero", "1.234 B"}, {"bairro", "Centro Histórico"},
                                {"cidade", "São Paulo"}, {"uf", "SP"}, {"cep", "01310-100"}, {"fone", "(11) 3333-4444"},
                                {"cnpj", "11.222.333/0001-81"}, {"ie", "123.456.789.110"}, {"amb", "Homologação"}, {"tc", "A1"},
                                {"nc", ""}, {"sid", "c3rt!ficado"}, {"id", ""}, {"cod1", ""}, {"cod2", ""}, {"tk", "000001"},
                                {"nrcsc", "A1B2C3D4-E5F6-7890-ABCD-EF1234567890"},
                                {"seri", "1"}, {"CboUTC", ""}, {"rtcnpj", ""}, {"rtcontato", ""}, {"rtemail", ""}, {"rtfone", ""}});
                 },
                 [](test::ScriptedDialogs&, const std::function<void()>& entre) {
                     entre();
                     form<empresa>().grava();
                 }});
    v.push_back({"loja_configuracao",
                 [] {
                     gravaConfigRemota({QStringLiteral("s3nh@ d'água"), QStringLiteral("app.exemplo.com.br"), QStringLiteral("app_db"),
                                        QStringLiteral("app_user"), QStringLiteral("https://app.exemplo.com.br/"), QString()});
                 },
                 [](test::ScriptedDialogs&, const std::function<void()>& entre) {
                     loja_configuracao& e = form<loja_configuracao>();
                     e.carrega();
                     entre();
                     e.grava();
                 }});

    // The stored forms of earlier versions, the one field the user changes, another copy's change.
    const auto de = [&v](const char* nome) -> Editor& {
        for (Editor& e : v)
            if (e.nome == QLatin1String(nome)) return e;
        throw std::logic_error(nome);
    };
    // The record's row(s) of code 000001 in a file as an earlier version or another copy left them.
    const auto muda = [](const FileLayout* f, Fields campos) {
        return [f, campos] { Db::open(*f).update("cada", campos, "cd = ?", {"000001"}); };
    };
    const QVariant nulo;
    const QString nova = QStringLiteral("Observação nova — çá");
    de("clientes_grava").antigo =
        muda(&arq::cavoro2(), {{"A8", nulo}, {"A9", nulo}, {"A11", nulo}, {"A12", nulo}, {"A14", nulo}, {"A17", nulo}, {"data", nulo}});
    de("clientes_grava").edicao = Edicao{"A15", nova, &arq::cavoro2(), "A15", nova};
    de("fornecedores_grava").antigo =
        muda(&arq::cavoro3(), {{"A8", nulo}, {"A9", nulo}, {"A11", nulo}, {"A12", nulo}, {"A14", nulo}, {"A17", nulo}});
    de("fornecedores_grava").edicao = Edicao{"A15", nova, &arq::cavoro3(), "A15", nova};
    // No margin and no second price, other optional values Null, a price without its thousands point.
    de("produtos_grava").antigo = muda(&arq::cavoro6(), {{"A11", ""}, {"A13", ""}, {"A5", nulo}, {"A6", nulo}, {"A7", nulo},
                                                         {"A16", nulo}, {"x1", nulo}, {"f1", nulo}, {"A12", "1234,5678"}});
    de("produtos_grava").edicao = Edicao{"A15", nova, &arq::cavoro6(), "A15", nova};
    de("servicos_grava").antigo = muda(&arq::cavoro4(), {{"A4", ""}, {"A5", nulo}});
    de("servicos_grava").edicao = Edicao{"a2", "2h", &arq::cavoro4(), "A2", "2h"};
    // The lines stored last first, optional values Null.
    de("ordemdeservico_grava").antigo = [] {
        Db db = Db::open(arq::cavoro14());
        std::vector<Row> linhas = db.query("SELECT * FROM cada WHERE cd = '000001' ORDER BY rowid DESC");
        db.exec("DELETE FROM cada WHERE cd = '000001'");
        for (const Row& r : linhas) {
            Fields f;
            for (int i = 0; i < r.size(); ++i) {
                const QString c = r.names().at(i);
                if (c.endsWith("_k") || c.endsWith("_n")) continue;  // kept by the data layer
                f.emplace_back(c, c == "s3" || c == "A8" || c == "vv3" ? QVariant() : r.value(i));
            }
            db.insert("cada", f);
        }
    };
    de("ordemdeservico_grava").edicao = Edicao{"A7", "1.240", &arq::cavoro14(), "A7", "1.240"};
    de("ordemdeservico_grava").outraCopia = muda(&arq::cavoro4(), {{"A1", "Formatação completa"}});
    de("caixa_grava").antigo = muda(&arq::cavoro18(), {{"DOCUMENTO", nulo}, {"valor", "1234,50"}});
    de("caixa_grava").edicao = Edicao{"A3", "A-78", &arq::cavoro18(), "DOCUMENTO", "A-78"};
    de("recibo_grava").antigo = muda(&arq::cavoro9(), {{"A6", nulo}, {"A10", nulo}, {"A1", "1234,50"}});
    // A receipt carries the day of its last save.
    de("recibo_grava").edicao = Edicao{"A10", "Ref. 9", &arq::cavoro9(), "A10", "Ref. 9", {{"data", "2026-12-17"}}};
    for (const bool receber : {true, false}) {
        const FileLayout* f = receber ? &arq::cavoro7() : &arq::cavoro8();
        Editor& e = de(receber ? "receber_grava" : "pagar_grava");
        e.antigo = muda(f, {{"A7", nulo}, {"A10", nulo}, {"a4", "1234,50"}});
        e.edicao = Edicao{"A10", "BOL-9", f, "A10", "BOL-9"};
    }
    de("agenda_grava").antigo = muda(&arq::cavoro16(), {{"hora", "09:30:00"}, {"fone", nulo}});
    de("agenda_grava").edicao = Edicao{"A4", "(11) 9999-0000", &arq::cavoro16(), "fone", "(11) 9999-0000"};
    de("pedido_grava").antigo = [muda, nulo] {
        muda(&arq::cavoro70x(), {{"OO4", nulo}, {"OO6", nulo}, {"OO7", nulo}, {"OO14", nulo}, {"OO16", nulo}})();
        Db::open(arq::cavoro75()).update("cada", {{"v1", "6,3400"}}, "A1 = ?", {"Parcela"});
    };
    de("pedido_grava").edicao = Edicao{"OO1", "02- Enviado", &arq::cavoro70x(), "OO1", "02- Enviado"};
    // The owner moves the instalment's due date in the receivables while the order is open.
    de("pedido_grava").outraCopia = muda(&arq::cavoro7(), {{"A1", QDate(2027, 1, 20)}});
    return v;
}

// Every registered screen: the editors of stored records it leads to (each in the sweep above), or
// why it has none. A screen registered later must be placed here.
const std::map<QString, QStringList>& editoresPorTela() {
    static const std::map<QString, QStringList> m{
        {"clientes_inicial", {"clientes_grava"}},
        {"fornecedores_inicial", {"fornecedores_grava"}},
        {"produtos_inicial", {"produtos_grava"}},
        {"servicos_inicial", {"servicos_grava"}},
        {"usuarios_inicial", {"usuarios_grava"}},
        {"empresa", {"empresa"}},
        {"caixa_inicial", {"caixa_grava"}},
        {"caixa_grava", {"caixa_grava"}},
        {"recibo_inicial", {"recibo_grava"}},
        {"recibo_grava", {"recibo_grava"}},
        {"receber_inicial", {"receber_grava"}},
        {"receber_grava", {"receber_grava"}},
        {"pagar_inicial", {"pagar_grava"}},
        {"pagar_grava", {"pagar_grava"}},
        {"ordemdeservico", {"ordemdeservico_grava"}},
        {"ordemdeservico_grava", {"ordemdeservico_grava"}},
        {"pedido", {"pedido_grava"}},
        {"pedido_grava", {"pedido_grava"}},
        {"pedido_cli", {"pedido_grava"}},
        {"estoque_inicial", {"estoque_grava"}},
        {"estoque_grava", {"estoque_grava"}},
        {"FrmNFe", {"estoque_grava"}},
        {"agenda_inicial", {"agenda_grava"}},
        {"agenda_grava", {"agenda_grava"}},
        // Screens that write no stored record they loaded: new movements, postings and lists only.
        {"entrada_estoque", {"sem editor: cada movimento rápido é um documento novo"}},
        {"caixa_abrecx", {"sem editor: a abertura lança um registro novo"}},
        {"caixa_fechacx", {"sem editor: o fechamento só lê e imprime"}},
        {"consultafrm", {"sem editor: consulta de preços"}},
        {"consulta_indi", {"sem editor: detalhe de consulta"}},
        {"fluxo", {"sem editor: fluxo de caixa só lê"}},
        {"boleto", {"sem editor: pede o boleto ao serviço"}},
        {"niverx", {"sem editor: aniversariantes só leem"}},
        {"nfe_inicio", {"sem editor: a NFC-e emite notas novas"}},
        {"importacao", {"sem editor: a importação escreve arquivos inteiros confirmados"}},
        {"suporte_backup", {"sem editor: cópia de segurança"}},
        {"suporte_menu", {"sem editor: menu"}},
        {"loja_inicial", {"sem editor: a loja grava no banco remoto"}},
        {"loja_atualiza", {"sem editor: publica na loja remota"}},
        {"loja_sincroniza", {"sem editor: sincroniza com a loja remota"}},
        {"loja_vendas", {"sem editor: pedidos da loja remota"}},
        {"loja_dados", {"sem editor nesta varredura: os dados do site ficam no banco remoto"}},
        {"loja_configuracao", {"loja_configuracao"}},
        {"sms", {"sem editor: pedidos do aplicativo no banco remoto"}},
        {"relatorios", {"sem editor: menu de relatórios"}},
        {"resultados", {"sem editor: gráficos"}},
        {"venda", {"venda"}},
    };
    return m;
}

// The window of an editor of the sweep (its form's object name).
QWidget* janelaDe(const QString& nome) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == nome) return w;
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == nome && qobject_cast<Form*>(w)) return w;
    return nullptr;
}

// The rows `antes` with the user's one edit: its column in the record's rows (code 000001) of its file.
std::map<QString, std::vector<Linha>> comEdicao(std::map<QString, std::vector<Linha>> antes, const Edicao& e) {
    for (auto& [arquivo, linhas] : antes) {
        if (arquivo.compare(e.arquivo->fileName, Qt::CaseInsensitive) != 0) continue;
        for (Linha& l : linhas) {
            if (l.tabela != QStringLiteral("cada")) continue;
            const auto coluna = [&](const QString& nome) {
                return std::find_if(l.colunas.begin(), l.colunas.end(),
                                    [&](const auto& c) { return c.first.compare(nome, Qt::CaseInsensitive) == 0; });
            };
            const auto cd = coluna(QStringLiteral("cd"));
            if (cd == l.colunas.end() || cd->second != QStringLiteral("000001")) continue;
            if (const auto c = coluna(e.coluna); c != l.colunas.end()) c->second = e.guardado;
            for (const auto& [nome, guardado] : e.tambem)
                if (const auto c = coluna(nome); c != l.colunas.end()) c->second = guardado;
        }
    }
    return antes;
}

}  // namespace

TEST(EditoresSemEdicao, EveryEditorSavedWithoutAnEditLeavesEveryRowAsItWas) {
    struct Caso {
        bool antigo, outraCopia, edita;
    };
    for (const Editor& e : editores()) {
        std::vector<Caso> casos{{false, false, false}};
        if (e.edicao) casos.push_back({false, false, true});
        for (const bool outraCopia : {false, true}) {
            if (outraCopia ? !e.outraCopia : !e.antigo) continue;
            casos.push_back({!outraCopia, outraCopia, false});
            if (e.edicao) casos.push_back({!outraCopia, outraCopia, true});
        }
        for (const Caso& c : casos) {
            SCOPED_TRACE((e.nome + (c.antigo ? QStringLiteral(", gravado por uma versão anterior") : QString()) +
                          (c.outraCopia ? QStringLiteral(", outra cópia muda um registro ligado") : QString()) +
                          (c.edita ? QStringLiteral(", um campo mudado") : QStringLiteral(", sem edição")))
                             .toStdString());
            test::Shell t;
            registraTodasAsTelas();
            // Every data file there before the editor opens: a file made by the opening is no change.
            registraArquivosDoPrograma();
            for (const FileLayout* f : arquivosDoPrograma()) Db::open(*f);
            e.semeia();
            if (c.antigo) e.antigo();
            auto antes = linhasDosArquivos(t.amb.pasta());
            t.dialogos().mensagens.clear();
            e.abreEGrava(t.dialogos(), [&] {
                if (c.outraCopia) {
                    e.outraCopia();
                    antes = linhasDosArquivos(t.amb.pasta());
                }
                if (c.edita) {
                    QWidget* j = janelaDe(e.nome);
                    ASSERT_TRUE(j);
                    digita(j, e.edicao->caixa, e.edicao->digitado);
                }
            });
            QApplication::processEvents();
            const auto depois = linhasDosArquivos(t.amb.pasta());
            if (!e.aviso.isEmpty())
                EXPECT_TRUE(t.dialogos().textos().contains(e.aviso)) << t.dialogos().textos().join(u'\n').toStdString();
            // Unchanged: not a row written, not even alike; one edit: that field alone.
            const auto esperado = c.edita ? textos(comEdicao(antes, *e.edicao), false) : textos(antes, true);
            const auto obtido = textos(depois, !c.edita);
            EXPECT_TRUE(esperado == obtido) << diferencas(esperado, obtido).toStdString();
            for (QWidget* j : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<Form*>(j)) f->descarrega();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST(EditoresSemEdicao, EveryRegisteredScreenIsPlacedInTheSweep) {
    test::Shell t;
    registraTodasAsTelas();
    QStringList noSweep;
    for (const Editor& e : editores()) noSweep << e.nome;
    for (const QString& tela : telasRegistradas()) {
        SCOPED_TRACE(tela.toStdString());
        // The reports only read and print.
        if (tela.startsWith(QStringLiteral("rela"))) continue;
        const auto it = editoresPorTela().find(tela);
        if (it == editoresPorTela().end()) {
            ADD_FAILURE() << "tela registrada fora da varredura";
            continue;
        }
        for (const QString& e : it->second)
            if (!e.startsWith(QStringLiteral("sem editor"))) EXPECT_TRUE(noSweep.contains(e)) << e.toStdString();
    }
}
