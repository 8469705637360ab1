// A window never changes what it did not edit: every editor of the program, opened on a stored
// record with odd but valid values (four and more decimals, accents, long texts, empty optional
// fields) and saved without a change, leaves every row of every data file as it was. The editors
// are found through the screen registry: each registered screen names the editors it leads to, or
// why it has none, so a new screen cannot slip past the sweep.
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

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// Every row of every table of every data file of the folder, each row as its column texts, the
// rows of a table sorted (a row is compared by its values, not by the file's bytes or its place).
std::map<QString, QStringList> linhasDosArquivos(const QString& pasta) {
    fechaConexoesGuardadas();
    std::map<QString, QStringList> out;
    for (const QString& nome : QDir(pasta).entryList({QStringLiteral("*.Mdb"), QStringLiteral("*.mdb")}, QDir::Files)) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(QDir(pasta).filePath(nome).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            out[nome] << QStringLiteral("(não abre)");
            sqlite3_close(db);
            continue;
        }
        QStringList tabelas;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) tabelas << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        for (const QString& t : tabelas) {
            QStringList linhas;
            sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM \"%1\"").arg(t).toUtf8().constData(), -1, &st, nullptr);
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList c;
                for (int i = 0; i < sqlite3_column_count(st); ++i) {
                    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                    c << QStringLiteral("%1=%2").arg(QString::fromUtf8(sqlite3_column_name(st, i)),
                                                     v ? QString::fromUtf8(v) : QStringLiteral("<nulo>"));
                }
                linhas << t + u':' + c.join(u'|');
            }
            sqlite3_finalize(st);
            linhas.sort();
            out[nome] << linhas;
        }
        sqlite3_close(db);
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

// One editor of the sweep: what it finds stored and how it is opened on it and saved.
struct Editor {
    QString nome;
    std::function<void()> semeia;
    // Opens the editor on the stored record and saves it as it is; the answers its questions
    // need are scripted here.
    std::function<void(test::ScriptedDialogs&)> abreEGrava;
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
void abreEGravaCadastro(test::ScriptedDialogs& d, const QString& cd) {
    F& e = form<F>();
    e.NR->setText(cd);
    e.busca();
    passaPorTodas(&e);
    d.respostas = {false};  // "Deseja limpar a tela...?"
    e.Image6->click();      // the save picture, as the user saves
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
                 [](test::ScriptedDialogs& d) { abreEGravaCadastro<clientes_grava>(d, "000001"); }});
    v.push_back({"fornecedores_grava",
                 [&] {
                     Fields f = pessoa(QStringLiteral("Distribuidora D'ávila"));
                     f.insert(f.begin(), {"cd", "000001"});
                     insere(arq::cavoro3(), f);
                 },
                 [](test::ScriptedDialogs& d) { abreEGravaCadastro<fornecedores_grava>(d, "000001"); }});
    v.push_back({"produtos_grava",
                 [] {
                     insere(arq::cavoro6(), {{"CD", "000001"}, {"A1", "P-01"}, {"A2", "7891234567895"}, {"A3", "Pão de açúcar 500 g"},
                                             {"A4", "UN"}, {"A5", ""}, {"A6", ""}, {"A7", ""}, {"A8", ""}, {"A9", "Ativo"},
                                             {"A10", "1,23456"}, {"A11", "33,3333"}, {"A12", "1.234,5678"}, {"A13", "2,5"},
                                             {"A14", "19059090"}, {"A15", kLongo}, {"A16", "1,5"}, {"f1", ""},
                                             {"data", QVariant()}, {"estoque", "0"}, {"Check1", "0"}, {"Check2", "0"},
                                             {"x1", ""}, {"x2", ""}, {"A31", ""}});
                 },
                 [](test::ScriptedDialogs& d) { abreEGravaCadastro<produtos_grava>(d, "000001"); }});
    v.push_back({"servicos_grava",
                 [] {
                     insere(arq::cavoro4(), {{"cd", "000001"}, {"A1", "Formatação e instalação"}, {"A2", "1h30"},
                                             {"A3", kLongo}, {"A4", "12,3456"}, {"A5", "1.234,5"}});
                 },
                 [](test::ScriptedDialogs& d) { abreEGravaCadastro<servicos_grava>(d, "000001"); }});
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
                     insere(arq::cavoro14(), l1);
                     insere(arq::cavoro14(), l2);
                 },
                 [](test::ScriptedDialogs& d) { abreEGravaCadastro<ordemdeservico_grava>(d, "000001"); }});
    v.push_back({"caixa_grava",
                 [] {
                     insere(arq::cavoro18(), {{"cd", "000001"}, {"tp", "CRÉDITO"}, {"DESCRITIVO", "Sinal — conserto do açaí"},
                                              {"DOCUMENTO", "A-77"}, {"FORMA", "DINHEIRO"}, {"valor", "1.234,5"},
                                              {"data", QDate(2026, 12, 3)}});
                 },
                 [](test::ScriptedDialogs& d) {
                     caixa_grava& e = form<caixa_grava>();
                     e.NR->setText("000001");
                     e.busca();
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
                 [](test::ScriptedDialogs& d) {
                     recibo_grava& e = form<recibo_grava>();
                     e.NR->setText("000001");
                     e.busca();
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
                     [receber](test::ScriptedDialogs& d) {
                         EditorContas& e = receber ? static_cast<EditorContas&>(form<receber_grava>())
                                                   : static_cast<EditorContas&>(form<pagar_grava>());
                         e.NR->setText("000001");
                         e.busca();
                         d.respostas = {false};
                         e.grava();
                     }});
    }
    v.push_back({"agenda_grava",
                 [] {
                     insere(arq::cavoro16(), {{"cd", "000001"}, {"data", QDate(2026, 12, 24)}, {"hora", "09:30"},
                                              {"cliente", "Conceição D'ávila"}, {"fone", ""}, {"tarefa", kLongo}});
                 },
                 [](test::ScriptedDialogs& d) {
                     agenda_grava& e = form<agenda_grava>();
                     e.NR->setText("000001");
                     e.busca();
                     d.respostas = {false};
                     e.grava();
                 }});
    v.push_back({"usuarios_grava",
                 [] { test::usuario(QStringLiteral("Zé Araújo"), QStringLiteral("s3nh@ çá")); },
                 [](test::ScriptedDialogs& d) {
                     usuarios_grava& e = form<usuarios_grava>();
                     e.NR->setText("000001");
                     e.busca();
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
                 [](test::ScriptedDialogs& d) {
                     estoque_grava& e = form<estoque_grava>();
                     e.NR->setText("000001");
                     e.busca();
                     e.MM->setText("30");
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
                                              {"v1", "11,34"}, {"A1", "Sinal"}, {"A2", "Caixa"}});
                 },
                 [](test::ScriptedDialogs& d) {
                     pedido_grava& e = form<pedido_grava>();
                     e.NR->setText("000001");
                     e.busca();
                     d.respostas = {false};
                     e.grava();
                 }});
    v.push_back({"empresa",
                 [] {
                     // The company record and its NFC-e row as this form writes them (the NFC-e
                     // row repeats the company's name and address), with odd values in the rest.
                     // Stored by the settings' own writers (the name and phone encoded, as they keep them).
                     gravaEmpresa(
                         {{"nome", "Padaria Pão d'Ouro — Conceição & Filhos"}, {"x2", "(11) 3333-4444"}, {"x3", "11.222.333/0001-81"},
                          {"x4", "Rua São João"}, {"x5", "1.234 B"}, {"x6", "Centro Histórico"}, {"x7", "São Paulo"},
                          {"x8", "SP"}, {"x9", ""}, {"x10", "contato@pãodouro.com.br"}, {"x11", ""}, {"x12", ""},
                          {"x13", ""}, {"x14", "123.456.789.110"}, {"x15", ""}, {"x16", ""}, {"x20", ""},
                          {"x21", ""}, {"x22", ""}, {"x23", ""}, {"x24", ""}, {"x25", ""}, {"x26", ""}, {"x27", ""},
                          {"logo", ""}, {"Check1", "1"}, {"Check2", "0"}, {"n3", "0"}, {"S12", "N"}},
                         {{"boleto", "https://boleto.exemplo.com.br/"}});
                     gravaNfce({{"nome", "Padaria Pão d'Ouro — Conceição & Filhos"}, {"fanta", "Padaria Pão d'Ouro — Conceição & Filhos"},
                                {"end", "Rua São João 1.234 B Centro Histórico"}, {"numero", "1.234 B"}, {"bairro", "Centro Histórico"},
                                {"cidade", "São Paulo"}, {"uf", "SP"}, {"cep", "01310-100"}, {"fone", "(11) 3333-4444"},
                                {"cnpj", "11.222.333/0001-81"}, {"ie", "123.456.789.110"}, {"amb", "Homologação"}, {"tc", "A1"},
                                {"nc", ""}, {"sid", ""}, {"id", ""}, {"cod1", ""}, {"cod2", ""}, {"tk", ""}, {"nrcsc", ""},
                                {"seri", "1"}, {"CboUTC", ""}, {"rtcnpj", ""}, {"rtcontato", ""}, {"rtemail", ""}, {"rtfone", ""}});
                 },
                 [](test::ScriptedDialogs&) { form<empresa>().grava(); }});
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
        {"loja_configuracao", {"sem editor nesta varredura: a conexão da loja fica na configuração selada da instalação"}},
        {"sms", {"sem editor: pedidos do aplicativo no banco remoto"}},
        {"relatorios", {"sem editor: menu de relatórios"}},
        {"resultados", {"sem editor: gráficos"}},
        {"venda", {"sem editor nesta varredura: a venda reaberta grava pela janela de pagamento"}},
    };
    return m;
}

}  // namespace

TEST(EditoresSemEdicao, EveryEditorSavedWithoutAnEditLeavesEveryRowAsItWas) {
    for (const Editor& e : editores()) {
        SCOPED_TRACE(e.nome.toStdString());
        test::Shell t;
        registraTodasAsTelas();
        // Every data file there before the editor opens: a file made by the opening is no change.
        registraArquivosDoPrograma();
        for (const FileLayout* f : arquivosDoPrograma()) Db::open(*f);
        e.semeia();
        const auto antes = linhasDosArquivos(t.amb.pasta());
        t.dialogos().mensagens.clear();
        e.abreEGrava(t.dialogos());
        QApplication::processEvents();
        const auto depois = linhasDosArquivos(t.amb.pasta());
        EXPECT_TRUE(t.dialogos().textos().contains(QStringLiteral("Operação realizada com sucesso.")))
            << t.dialogos().textos().join(u'\n').toStdString();
        EXPECT_TRUE(antes == depois) << diferencas(antes, depois).toStdString();
        for (QWidget* j : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Form*>(j)) f->descarrega();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
