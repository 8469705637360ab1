/*
 * Builds and runs the company settings form: its tabs edit the company record and the NFC-e
 * settings, pick the logo and empty data files. The constructor only makes and wires the boxes;
 * carrega then fills them from the two tables, and grava checks them and writes them back, the
 * company first and the NFC-e data second. The boxes are the only state between loading and
 * saving, so a value that should survive a save must have a box, even a hidden one. The
 * maintenance buttons share one method, told apart by their object names, and act at once without
 * waiting for a save.
 */
#include "settings/empresa.h"

#include "common/ui/erros.h"
#include "common/ui/moldura.h"

#include "common/db.h"
#include "common/http.h"
#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "settings/administrador.h"
#include "settings/configuracoes.h"
#include "settings/empresa_regras.h"
#include "settings/usuarios_inicial.h"
#include "common/ui/principal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cavoro {
namespace {

// Name of the dynamic property that marks a box as digits only. The constructor sets it and
// eventFilter reads it, so marking a box has no effect unless the filter is installed on it too.
const char* const kSoDigitos = "cavoroSoDigitos";

// A `maximo` of 0 keeps the usual length limit of QLineEdit.
QLineEdit* caixa(const QString& nomeObj, QWidget* pai, int maximo = 0) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nomeObj);
    if (maximo > 0) e->setMaxLength(maximo);
    return e;
}

QComboBox* combo(const QString& nomeObj, const QStringList& itens, QWidget* pai) {
    auto* c = new QComboBox(pai);
    c->setObjectName(nomeObj);
    c->setEditable(true);
    // The box is editable, but typed text must not become a new option of the fixed list.
    c->setInsertPolicy(QComboBox::NoInsert);
    // A fixed list: a text that names none of its options is refused (an empty one passes).
    escolhaDaLista(c, ListaFixa{QStringLiteral("o valor"), itens}, true);
    // Starts with no option chosen and no text, so a setting never stored shows as blank and not
    // as the first option.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

QPushButton* botao(const QString& nomeObj, const QString& legenda, QWidget* pai) {
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nomeObj);
    // 615 / 15 is an integer division and gives 41 pixels.
    b->setMinimumHeight(615 / 15);
    return b;
}

bool marcado(QCheckBox* c) { return c->isChecked(); }

}  // namespace

// Reads no settings: the boxes stay blank until carrega runs. The base class is built first, as
// the layout `corpo` is used straight away.
empresa::empresa()
    : FormConfiguracao(QStringLiteral("empresa"), QStringLiteral("Empresa"), MenuLateral::empresa()) {
    // The size of the user list beside it: over the main window it covers that window's band whole.
    resize(px(16530), px(10770));

    auto* meio = new QVBoxLayout;
    corpo->addLayout(meio, 1);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    meio->addWidget(SSTab1, 1);

    // Dados
    auto* dados = new QWidget;
    auto* fd = new QFormLayout(dados);
    X1 = caixa(QStringLiteral("X1"), dados);
    x2 = caixa(QStringLiteral("x2"), dados);
    X3 = caixa(QStringLiteral("X3"), dados);
    X4 = caixa(QStringLiteral("X4"), dados);
    X5 = caixa(QStringLiteral("X5"), dados);
    X6 = caixa(QStringLiteral("X6"), dados);
    X7 = caixa(QStringLiteral("X7"), dados);
    // Two characters, the length of a state's abbreviation such as "SP".
    X8 = caixa(QStringLiteral("X8"), dados, 2);
    X9 = caixa(QStringLiteral("X9"), dados);
    x13 = caixa(QStringLiteral("x13"), dados);
    x14 = caixa(QStringLiteral("x14"), dados);
    // Drawn among the company's data, but stored only in the NFC-e row (column `cep`); the company
    // record has no value from this box.
    CEP = caixa(QStringLiteral("CEP"), dados);
    fd->addRow(QStringLiteral("Nome  (fantasia) *"), X1);
    fd->addRow(QStringLiteral("Razão Social"), x13);
    fd->addRow(QStringLiteral("CNPJ ou CPF"), X3);
    fd->addRow(QStringLiteral("Inscrição Estadual"), x14);
    fd->addRow(QStringLiteral("Telefone"), x2);
    fd->addRow(QStringLiteral("Endereço"), X4);
    fd->addRow(QStringLiteral("Número"), X5);
    fd->addRow(QStringLiteral("Bairro"), X6);
    fd->addRow(QStringLiteral("Cidade"), X7);
    fd->addRow(QStringLiteral("UF"), X8);
    fd->addRow(QStringLiteral("CEP"), CEP);
    fd->addRow(QStringLiteral("E-mail"), X9);
    SSTab1->addTab(dados, QStringLiteral("Dados"));

    // Outros
    auto* outros = new QWidget;
    auto* fo = new QFormLayout(outros);
    X10 = caixa(QStringLiteral("X10"), outros);
    X15 = caixa(QStringLiteral("X15"), outros);
    X15->setEchoMode(QLineEdit::Password);
    X26 = caixa(QStringLiteral("X26"), outros);
    X27 = caixa(QStringLiteral("X27"), outros);
    // This address is not a column of the company record. It lies in table `enderecos` under the
    // key "boleto" and is saved in the same transaction as the record.
    enderecoBoleto = caixa(QStringLiteral("enderecoBoleto"), outros, 200);
    enderecoBoleto->setToolTip(QStringLiteral("Endereço https do serviço de boleto bancário."));
    fo->addRow(QStringLiteral("Aplicativo - IDAGE"), X10);
    fo->addRow(QStringLiteral("Token boleto bancário"), X15);
    fo->addRow(QStringLiteral("Endereço boleto bancário"), enderecoBoleto);
    fo->addRow(QStringLiteral("Site da empresa"), X26);
    fo->addRow(QStringLiteral("Base site"), X27);
    SSTab1->addTab(outros, QStringLiteral("Outros"));
    // X11 and X12 belong to no tab and stay hidden. They carry their columns from carrega to
    // grava, which writes both on each save; without the boxes a save would have no stored value
    // to put back.
    X11 = caixa(QStringLiteral("X11"), this);
    X12 = caixa(QStringLiteral("X12"), this);
    X12->setEchoMode(QLineEdit::Password);
    X11->hide();
    X12->hide();

    // Manutenção
    auto* manut = new QWidget;
    auto* gm = new QGridLayout(manut);
    auto* Label27 = new QLabel(QStringLiteral("Senha base de dados"), manut);
    Label27->setObjectName(QStringLiteral("Label27"));
    // apaga compares the text of this box with the administrator code before it empties anything.
    SNN = caixa(QStringLiteral("SNN"), manut);
    SNN->setEchoMode(QLineEdit::Password);
    // 42 is the character code of the asterisk, which replaces the style's usual dot.
    SNN->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // The object names of these eight buttons are working data: apaga hands the name to
    // arquivosDaManutencao, which chooses the files from it. Renaming a button, or swapping two
    // names, changes what it erases.
    Command1 = botao(QStringLiteral("Command1"), QStringLiteral("Apagar todas as  VENDAS e SERVIÇOS"), manut);
    Command2 = botao(QStringLiteral("Command2"), QStringLiteral("Apagar todas as C. PAGAR"), manut);
    Command3 = botao(QStringLiteral("Command3"), QStringLiteral("Apagar todas as C. RECEBER"), manut);
    Command10 = botao(QStringLiteral("Command10"), QStringLiteral("Apagar MOV. CAIXA"), manut);
    Command5 = botao(QStringLiteral("Command5"), QStringLiteral("Apagar todos os PRODUTOS"), manut);
    Command6 = botao(QStringLiteral("Command6"), QStringLiteral("Apagar todos os RECIBOS"), manut);
    Command4 = botao(QStringLiteral("Command4"), QStringLiteral("Apagar todas as MOV. ESTOQUE"), manut);
    Command9 = botao(QStringLiteral("Command9"), QStringLiteral("Apagar todos os CLIENTES"), manut);
    alteraCodigo = botao(QStringLiteral("alteraCodigo"), QStringLiteral("Alterar código do administrador"), manut);
    gm->addWidget(Label27, 0, 0);
    gm->addWidget(SNN, 1, 0);
    gm->addWidget(alteraCodigo, 2, 0);
    // The result is not needed here, as alteraCodigoAdministrador tells the user its own outcome.
    // With no code set yet the same button defines the first one.
    connect(alteraCodigo, &QPushButton::clicked, this, [] { alteraCodigoAdministrador(QStringLiteral("Cavoro")); });
    // Row 0 holds only the label, so the buttons fill rows 1 to 4 of column 1, and the counter
    // goes back to 1 for column 2.
    int linha = 1;
    for (QPushButton* b : {Command1, Command2, Command3, Command10}) gm->addWidget(b, linha++, 1);
    linha = 1;
    for (QPushButton* b : {Command5, Command6, Command4, Command9}) gm->addWidget(b, linha++, 2);
    // The empty row 6 takes the spare height and keeps the buttons together at the top.
    gm->setRowStretch(6, 1);
    for (QPushButton* b : {Command1, Command2, Command3, Command10, Command5, Command6, Command4, Command9})
        connect(b, &QPushButton::clicked, this, [this, b] { apaga(b->objectName()); });
    SSTab1->addTab(manut, QStringLiteral("Manutenção"));

    // Configuração
    auto* conf = new QWidget;
    auto* fc = new QFormLayout(conf);
    // At most two characters, and only digits when typed, because the box is marked with
    // kSoDigitos further down.
    X16 = caixa(QStringLiteral("X16"), conf, 2);
    X20 = caixa(QStringLiteral("X20"), conf, 1);
    X23 = caixa(QStringLiteral("X23"), conf);
    X24 = caixa(QStringLiteral("X24"), conf);
    X25 = caixa(QStringLiteral("X25"), conf);
    Check1 = new QCheckBox(QStringLiteral("Mostrar vídeo na tela inicial"), conf);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Pedir senha ao entrar no software"), conf);
    Check2->setObjectName(QStringLiteral("Check2"));
    fc->addRow(QStringLiteral("Tamanho fonte cupom"), X16);
    fc->addRow(QStringLiteral("Bobina:"), X20);
    fc->addRow(QStringLiteral("Obsevações no final da  Venda"), X23);
    fc->addRow(QString(), X24);
    fc->addRow(QString(), X25);
    fc->addRow(Check1);
    fc->addRow(Check2);
    // Ticking the sign-in option defines the administrator code when there is none yet.
    connect(Check2, &QCheckBox::clicked, this, [this](bool marcada) {
        // The signal `clicked` comes from the user's action and not from setChecked. Loading a
        // ticked option in carrega therefore asks nothing, and taking the tick back here does not
        // call this again.
        if (marcada && !garanteCodigoAdministrador(QStringLiteral("Cavoro"))) Check2->setChecked(false);
    });
    SSTab1->addTab(conf, QStringLiteral("Configuração"));

    // Logotipo
    auto* logo = new QWidget;
    auto* gl = new QGridLayout(logo);
    IMG1 = new QLabel(logo);
    IMG1->setObjectName(QStringLiteral("IMG1"));
    // Half the advised picture size: 270 x 230 pixels for a picture of 540 x 460.
    IMG1->setFixedSize(540 / 2, 460 / 2);
    IMG1->setFrameShape(QFrame::Box);
    IMG1->setAlignment(Qt::AlignCenter);
    F1 = caixa(QStringLiteral("F1"), logo);
    // The name cannot be typed; it changes only through loading, choosing or removing the logo.
    F1->setEnabled(false);
    removeLogo = new QPushButton(logo);
    removeLogo->setObjectName(QStringLiteral("removeLogo"));
    removeLogo->setFixedWidth(28);
    localizaFoto = new Figura(QStringLiteral("localizaFoto"), QStringLiteral("Localizar"), logo);
    localizaFoto->setToolTip(QStringLiteral("Localiza foto"));
    gl->addWidget(new QLabel(QStringLiteral("Logotipo tela inicial"), logo), 0, 0, 1, 2);
    gl->addWidget(IMG1, 1, 0, 1, 2);
    gl->addWidget(F1, 2, 0);
    gl->addWidget(removeLogo, 2, 1);
    gl->addWidget(localizaFoto, 3, 0);
    gl->addWidget(new QLabel(QStringLiteral("Tamanho: 540 x  460 px"), logo), 4, 0);
    gl->addWidget(new QLabel(QStringLiteral("Use formato:  JPG"), logo), 5, 0);
    gl->setRowStretch(6, 1);
    gl->setColumnStretch(2, 1);
    connect(localizaFoto, &QPushButton::clicked, this, &empresa::escolheLogo);
    connect(removeLogo, &QPushButton::clicked, this, &empresa::tiraLogo);
    SSTab1->addTab(logo, QStringLiteral("Logotipo"));

    // NFC-e
    auto* nfce = new QWidget;
    auto* fn = new QFormLayout(nfce);
    // The text of the option is what gets stored, not its position. Rewording an option would
    // leave settings already saved with a text the list no longer has.
    amb = combo(QStringLiteral("amb"), {QStringLiteral("Homologação"), QStringLiteral("Produção")}, nfce);
    tc = combo(QStringLiteral("tc"), {QStringLiteral("A1"), QStringLiteral("A3")}, nfce);
    // The whole option is stored, offset and place name together, so a reader that wants only the
    // offset must take it from the front.
    CboUTC = combo(QStringLiteral("CboUTC"),
                   {QStringLiteral("-02:00 (Fernando de Noronha)"), QStringLiteral("-03:00 (Brasília)"),
                    QStringLiteral("-04:00 (Manaus)"), QStringLiteral("-05:00 (Rio Branco)"),
                    QStringLiteral("-01:00 (Cuiaba)")},
                   nfce);
    nc = caixa(QStringLiteral("nc"), nfce);
    id = caixa(QStringLiteral("id"), nfce);
    sid = caixa(QStringLiteral("sid"), nfce);
    cod1 = caixa(QStringLiteral("cod1"), nfce, 7);
    cod2 = caixa(QStringLiteral("cod2"), nfce, 2);
    nrcsc = caixa(QStringLiteral("nrcsc"), nfce);
    tk = caixa(QStringLiteral("tk"), nfce);
    seri = caixa(QStringLiteral("seri"), nfce);
    // Shows the number that proximaNfce gives on loading; grava puts it in neither record.
    nf = caixa(QStringLiteral("nf"), nfce, 6);
    // Although it stands on the NFC-e tab, this box belongs to the company record, column S12.
    N2 = caixa(QStringLiteral("N2"), nfce, 1);
    // 18 characters hold a CNPJ with its punctuation: 14 digits, two dots, a slash and a hyphen.
    rtcnpj = caixa(QStringLiteral("rtcnpj"), nfce, 18);
    rtcontato = caixa(QStringLiteral("rtcontato"), nfce, 60);
    rtemail = caixa(QStringLiteral("rtemail"), nfce, 60);
    rtfone = caixa(QStringLiteral("rtfone"), nfce, 20);
    seri->setMaxLength(3);
    seri->setToolTip(QStringLiteral("Série da NFC-e: de 0 a 889."));
    // These three are the secret columns of the NFC-e row. carrega opens them into the boxes, so
    // they are masked on the screen.
    for (QLineEdit* s : {sid, nrcsc, tk}) s->setEchoMode(QLineEdit::Password);
    // Both parts of the code share one form row, but each is saved in a column of its own.
    auto* codigos = new QHBoxLayout;
    codigos->addWidget(cod1);
    codigos->addWidget(cod2);
    fn->addRow(QStringLiteral("Ambiente Fiscal"), amb);
    fn->addRow(QStringLiteral("Tipo certificado:"), tc);
    fn->addRow(QStringLiteral("Nome certificado A1:"), nc);
    fn->addRow(QStringLiteral("Senha certificado A1:"), sid);
    fn->addRow(QStringLiteral("Número ID NFc-e:"), id);
    fn->addRow(QStringLiteral("Código munício:"), codigos);
    fn->addRow(QStringLiteral("CSC:"), nrcsc);
    // The token box holds the CSC's identifier, which the QR code of every note carries.
    auto* linhaToken = new QHBoxLayout;
    linhaToken->addWidget(tk);
    auto* dicaToken = new QLabel(QStringLiteral("Identificador do CSC (Id Token), ex.: 000001"), nfce);
    dicaToken->setObjectName(QStringLiteral("dicaToken"));
    linhaToken->addWidget(dicaToken);
    tk->setToolTip(dicaToken->text());
    fn->addRow(QStringLiteral("Token:"), linhaToken);
    fn->addRow(QStringLiteral("Série Nfc-e:"), seri);
    fn->addRow(QStringLiteral("Horário na UF:"), CboUTC);
    fn->addRow(QStringLiteral("Última  Nfc-e:"), nf);
    fn->addRow(QStringLiteral("Com SAT:"), N2);
    auto* tituloRt = new QLabel(QStringLiteral("Responsável técnico (preenchido pelo fornecedor do sistema; "
                                               "em branco, a nota sai sem esse grupo)"),
                                nfce);
    tituloRt->setObjectName(QStringLiteral("tituloRt"));
    tituloRt->setWordWrap(true);
    // Added without a label, the title takes the full width of the form above the four boxes it
    // explains.
    fn->addRow(tituloRt);
    fn->addRow(QStringLiteral("CNPJ resp. técnico:"), rtcnpj);
    fn->addRow(QStringLiteral("Contato:"), rtcontato);
    fn->addRow(QStringLiteral("E-mail:"), rtemail);
    fn->addRow(QStringLiteral("Telefone:"), rtfone);
    SSTab1->addTab(nfce, QStringLiteral("NFC-e"));

    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Gravar"), this);
    Image10->setMinimumHeight(44);
    meio->addWidget(Image10, 0, Qt::AlignRight);
    connect(Image10, &QPushButton::clicked, this, &empresa::grava);

    // Tab goes through each tab's boxes in the order they are drawn (the boxes were made in
    // another order).
    const auto encadeia = [this](std::initializer_list<QWidget*> ordem) {
        // Links neighbours in pairs: for X1, x13, X3 it sets X1 to x13 and then x13 to X3. The
        // first box has nothing before it, hence the null start.
        QWidget* antes = nullptr;
        for (QWidget* w : ordem) {
            if (antes) setTabOrder(antes, w);
            antes = w;
        }
    };
    // setTabOrder needs both widgets in the same window. The tab pages were made without a parent
    // and join the form only in addTab, so the chains must come after all the tabs are added.
    encadeia({X1, x13, X3, x14, x2, X4, X5, X6, X7, X8, CEP, X9});
    encadeia({X10, X15, enderecoBoleto, X26, X27});
    encadeia({amb, tc, nc, sid, id, cod1, cod2, nrcsc, tk, seri, CboUTC, nf, N2, rtcnpj, rtcontato, rtemail, rtfone});

    // Marks the boxes whose typed keys eventFilter limits to digits.
    for (QLineEdit* e : {X3, X16}) e->setProperty(kSoDigitos, true);
    // These boxes keep Enter to themselves: it does not move on.
    for (QWidget* w : std::initializer_list<QWidget*>{x13, x14, CEP, N2, nf, nc, id, sid, cod1, cod2, nrcsc, tk, seri, amb,
                                                      tc, CboUTC, rtcnpj, rtcontato, rtemail, rtfone})
        enterNormal(w);
    // X1 is watched only for losing the focus, X16 only for its keys, and X3 for both.
    for (QLineEdit* e : {X1, X3, X16}) e->installEventFilter(this);

}

// Can run with either table empty or unreadable: each part fills its boxes only when its row was
// read, and otherwise leaves them as they are.
void empresa::carrega() {
    centraliza(this);
    SSTab1->setCurrentIndex(0);
    // Has its own tenta, so a failure to find the next note number does not stop the settings from
    // loading.
    tenta([&] { nf->setText(proximaNfce()); });
    // Declared outside the guarded block so that what was read before a failure survives. If the
    // NFC-e file fails, `e` is already filled and the company's tabs still show their data.
    Registro e;
    Registro n;
    tenta([&] {
        e = leEmpresa();
        n = leNfce();
        enderecoBoleto->setText(enderecoServico(QStringLiteral("boleto")));
    });
    if (!e.vazio()) {
        nome->setText(e[QStringLiteral("nome")]);
        X1->setText(nome->text());
        x2->setText(e[QStringLiteral("x2")]);
        // Pairs each plain box with its column. Secrets, check boxes and the name are left out
        // because they need other handling. Two pairs cross names: N2 comes from S12 and F1 from
        // `logo`.
        const std::pair<QLineEdit*, const char*> simples[] = {
            {X3, "x3"}, {X4, "x4"}, {X5, "x5"}, {X6, "x6"}, {X7, "x7"}, {X8, "x8"}, {X9, "x9"}, {X10, "x10"},
            {X11, "x11"}, {x13, "x13"}, {x14, "x14"}, {X16, "x16"}, {X20, "x20"}, {X23, "x23"}, {X24, "x24"},
            {X25, "x25"}, {X26, "x26"}, {X27, "x27"}, {N2, "S12"}, {F1, "logo"}};
        for (const auto& [caixa, coluna] : simples) caixa->setText(e[QString::fromLatin1(coluna)]);
        // The plain operator[] would put the sealed text in the box, and the next save would then
        // take that text as the secret itself.
        X12->setText(e.segredo(QStringLiteral("x12")));
        X15->setText(e.segredo(QStringLiteral("x15")));
        // Only "1" means ticked; an empty or missing value counts as off.
        Check1->setChecked(e[QStringLiteral("Check1")] == QStringLiteral("1"));
        Check2->setChecked(e[QStringLiteral("Check2")] == QStringLiteral("1"));
        IMG1->clear();
        // Only the file name of the stored logo counts, looked up in the "fotos" folder:
        // "C:/imagens/loja.jpg" is sought there as "loja.jpg".
        if (!F1->text().isEmpty()) mostraLogo(resolveEm(caminho(QStringLiteral("fotos")), QFileInfo(F1->text()).fileName()));
    }
    if (!n.vazio()) {
        // setEditText shows the stored text as it is, even when it matches no option. Such a text
        // is met by confereListas at the next save.
        amb->setEditText(n[QStringLiteral("amb")]);
        tc->setEditText(n[QStringLiteral("tc")]);
        CboUTC->setEditText(n[QStringLiteral("CboUTC")]);
        nc->setText(n[QStringLiteral("nc")]);
        id->setText(n[QStringLiteral("id")]);
        cod1->setText(n[QStringLiteral("cod1")]);
        cod2->setText(n[QStringLiteral("cod2")]);
        seri->setText(n[QStringLiteral("seri")]);
        CEP->setText(n[QStringLiteral("cep")]);
        sid->setText(n.segredo(QStringLiteral("sid")));
        tk->setText(n.segredo(QStringLiteral("tk")));
        nrcsc->setText(n.segredo(QStringLiteral("nrcsc")));
        rtcnpj->setText(n[QStringLiteral("rtcnpj")]);
        rtcontato->setText(n[QStringLiteral("rtcontato")]);
        rtemail->setText(n[QStringLiteral("rtemail")]);
        rtfone->setText(n[QStringLiteral("rtfone")]);
    }
    // The keyboard starts in the company's name, not on the tab row.
    focaSelecionado(X1);
}

// A file that is missing or is no picture gives a null pixmap and empties the frame. Others are
// scaled to fit without distortion: 1000 x 500 becomes 270 x 135.
void empresa::mostraLogo(const QString& arquivo) {
    const QPixmap p(arquivo);
    if (p.isNull()) IMG1->clear();
    else IMG1->setPixmap(p.scaled(IMG1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Returning true swallows the event before the box sees it. Only refused keys end that way;
// everything else goes on to the base class, including the focus events handled here, which the
// box still needs.
bool empresa::eventFilter(QObject* o, QEvent* e) {
    auto* caixa = qobject_cast<QLineEdit*>(o);
    if (caixa && e->type() == QEvent::KeyPress && caixa->property(kSoDigitos).toBool()) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Keys such as the arrows carry no text and Backspace carries a control character, so they
        // pass. Text set by the program does not come as key presses, which lets X3 show the dots
        // and slash of a formatted number.
        if (t.size() == 1 && t[0].isPrint() && !t[0].isDigit()) return true;  // only digits are taken
    }
    if (e->type() == QEvent::FocusOut) {
        if (o == X1) {
            // Quotes and apostrophes are taken out of the company name: Bar "Sol" becomes Bar Sol.
            // The text is set again only when it changed, since setText moves the cursor and
            // clears the undo history.
            QString t = X1->text();
            t.remove(u'\'');
            t.remove(u'"');
            if (t != X1->text()) X1->setText(t);
        } else if (o == X3) {
            saiDoDocumento();
        }
    }
    return FormConfiguracao::eventFilter(o, e);
}

// An empty document is accepted. Otherwise formataCnpjCpf gives either the formatted text, which
// replaces what was typed, or nothing, and then the box is emptied after the message.
void empresa::saiDoDocumento() {
    if (X3->text().isEmpty()) return;
    const auto f = formataCnpjCpf(X3->text());
    if (!f) {
        dialogs().mensagem(QStringLiteral("Verifique o CNPJ ou CPF digitado, a quantidade de dígitos esta errada."));
        X3->clear();
        return;
    }
    X3->setText(*f);
}

// All checks come before the first write, and each one that fails leaves both files untouched. The
// company record is written before the NFC-e data, and the final message appears only when neither
// write failed.
void empresa::grava() {
    if (!confereListas(this)) return;
    // The default "N" is put in the box itself, so the user sees the value that will be stored.
    if (N2->text().isEmpty()) N2->setText(QStringLiteral("N"));
    if (X1->text().isEmpty()) {
        recusaCampo(X1, QStringLiteral("O campo [Nome], não pode ficar em branco."));
        return;
    }
    if (!serieNfceValida(seri->text())) {
        recusaCampo(seri, kMsgSerieNfce);
        return;
    }
    // A blank address is allowed: it is stored as blank, and enderecoServico then answers with the
    // default. Only a filled one must be https.
    if (!enderecoBoleto->text().trimmed().isEmpty() && !enderecoHttps(enderecoBoleto->text())) {
        recusaCampo(enderecoBoleto, kMsgEnderecoBoleto);
        return;
    }
    if (!cnpjResponsavelTecnicoValido(rtcnpj->text())) {
        recusaCampo(rtcnpj, kMsgCnpjResponsavel);
        return;
    }
    // Sign-in on needs an administrator code (the only way back when no user can sign in); it is
    // defined here, never at the sign-in.
    if (marcado(Check2) && !garanteCodigoAdministrador(QStringLiteral("Cavoro"))) {
        // The tick is taken back so the form does not show a sign-in option that was not accepted.
        // The save ends here, and the other changes stay in the boxes.
        Check2->setChecked(false);
        return;
    }
    // Shown on each save with the option ticked, not just when it is first turned on, and before
    // anything is written.
    if (marcado(Check2))
        dialogs().mensagem(QStringLiteral("AVISO IMPORTANTE:\r\nA opção pedir senha foi marcada. \r\nÉ preciso cadastrar um "
                                          "usuário com senha e permissão completa para conseguir acessar o software."));
    const QString um = QStringLiteral("1"), zero = QStringLiteral("0");
    // Columns not listed keep their stored values, but the listed ones are overwritten on every
    // save, so x21 and x22 are emptied and n3 goes back to "0" each time. The values are plain
    // here; gravaEmpresa encodes the name and phone and seals x12 and x15.
    const Fields registro{
        {QStringLiteral("nome"), X1->text()},   {QStringLiteral("x2"), x2->text()},   {QStringLiteral("x3"), X3->text()},
        {QStringLiteral("x4"), X4->text()},     {QStringLiteral("x5"), X5->text()},   {QStringLiteral("x6"), X6->text()},
        {QStringLiteral("x7"), X7->text()},     {QStringLiteral("x8"), X8->text()},   {QStringLiteral("x9"), X9->text()},
        {QStringLiteral("x10"), X10->text()},   {QStringLiteral("x11"), X11->text()}, {QStringLiteral("x12"), X12->text()},
        {QStringLiteral("x13"), x13->text()},   {QStringLiteral("x14"), x14->text()}, {QStringLiteral("x15"), X15->text()},
        {QStringLiteral("x16"), X16->text()},   {QStringLiteral("x20"), X20->text()}, {QStringLiteral("x21"), QString()},
        {QStringLiteral("x22"), QString()},     {QStringLiteral("x23"), X23->text()}, {QStringLiteral("x24"), X24->text()},
        {QStringLiteral("x25"), X25->text()},   {QStringLiteral("x26"), X26->text()}, {QStringLiteral("logo"), F1->text()},
        {QStringLiteral("x27"), X27->text()},   {QStringLiteral("Check1"), marcado(Check1) ? um : zero},
        {QStringLiteral("Check2"), marcado(Check2) ? um : zero}, {QStringLiteral("n3"), zero},
        {QStringLiteral("S12"), N2->text()}};
    // Repeats the company's data for the NFC-e row, so a change on the first tab reaches both
    // files. `end` joins street, number and district: "Rua A", "10" and "Centro" give "Rua A 10
    // Centro", while number and district also go to columns of their own. X1 fills both `nome` and
    // `fanta`.
    const Fields fiscal{
        {QStringLiteral("nome"), X1->text()},
        {QStringLiteral("end"), X4->text() + u' ' + X5->text() + u' ' + X6->text()},
        {QStringLiteral("cidade"), X7->text()}, {QStringLiteral("uf"), X8->text()}, {QStringLiteral("cep"), CEP->text()},
        {QStringLiteral("fone"), x2->text()},   {QStringLiteral("cnpj"), X3->text()}, {QStringLiteral("ie"), x14->text()},
        {QStringLiteral("amb"), amb->currentText()}, {QStringLiteral("nc"), nc->text()}, {QStringLiteral("id"), id->text()},
        {QStringLiteral("tc"), tc->currentText()}, {QStringLiteral("cod1"), cod1->text()}, {QStringLiteral("cod2"), cod2->text()},
        {QStringLiteral("sid"), sid->text()},   {QStringLiteral("tk"), tk->text()},   {QStringLiteral("fanta"), X1->text()},
        {QStringLiteral("nrcsc"), nrcsc->text()}, {QStringLiteral("seri"), seri->text()},
        {QStringLiteral("CboUTC"), CboUTC->currentText()}, {QStringLiteral("bairro"), X6->text()},
        {QStringLiteral("numero"), X5->text()}, {QStringLiteral("rtcnpj"), rtcnpj->text().trimmed()},
        {QStringLiteral("rtcontato"), rtcontato->text().trimmed()}, {QStringLiteral("rtemail"), rtemail->text().trimmed()},
        {QStringLiteral("rtfone"), rtfone->text().trimmed()}};
    // Two results are kept apart: `gravou` is false when the write failed, `achou` is false when
    // it ran but the table has no row. Each has its own message, and both end the save before the
    // NFC-e data.
    bool achou = false;
    const bool gravou = tenta(QStringLiteral("Os dados não foram gravados."), [&] {
        achou = gravaEmpresa(registro, {{QStringLiteral("boleto"), enderecoBoleto->text()}});
    });
    if (!gravou) return;
    if (!achou) {
        dialogs().mensagem(QStringLiteral("O registro da empresa não foi encontrado; nada foi gravado."));
        return;
    }
    // The name shown on this form and in the main window changes only now, when the new one is
    // really stored.
    nome->setText(X1->text());
    escreveNomeDoPrincipal(X1->text());
    // The NFC-e data live in another file: when only they fail, the message says the company's
    // data were kept, so the user retries the fiscal part instead of believing nothing was saved.
    // An empty NFC-e table is skipped, as the settings record is what counts.
    if (!tenta(QStringLiteral("Os dados da empresa foram gravados, mas os dados da NFC-e não foram gravados."),
               [&] { gravaNfce(fiscal); }))
        return;
    // Reached also when gravaNfce found no row, because its false result is dropped and only an
    // error stops the method.
    dialogs().mensagem(QStringLiteral("Operação realizada com sucesso."));
}

void empresa::escolheLogo() {
    // escolheFoto gives a function, which is then called with the program folder as the starting
    // place.
    const std::optional<QString> dialogo = escolheFoto()(pastaPrograma(), QString());
    if (!dialogo || dialogo->isEmpty()) return;  // cancelled: nothing changes
    const QString& escolhido = *dialogo;
    F1->clear();
    const QFileInfo fi(escolhido);
    // The size limit applies to a file that exists; for any other path the decision is left to
    // guardaLogo below.
    if (fi.exists() && fi.size() > kTamanhoMaximoLogo) {
        dialogs().mensagem(QStringLiteral("Atenção a foto não pode ser maior que 1 mb, verifique."), Icone::Exclamacao);
        return;
    }
    F1->setText(fi.fileName().trimmed());
    // The preview is drawn from the chosen file itself, before the copy is made.
    if (!F1->text().isEmpty()) mostraLogo(escolhido);
    if (guardaLogo(escolhido) != ResultadoLogo::Gravado) {
        dialogs().mensagem(QStringLiteral("Erro armazenando arquivo"), Icone::Exclamacao);
        return;
    }
    // After a successful copy the name is always this one, whatever the chosen file was called.
    // The copy is made at once, but the name reaches the company record only when grava runs.
    F1->setText(QStringLiteral("logotipo.jpg"));
}

// Clears the form only. The record keeps its logo until grava stores the empty name, and no file
// is deleted here.
void empresa::tiraLogo() {
    F1->clear();
    IMG1->clear();
}

// The order matters: a code must exist, then the one in SNN must match it, then the user confirms,
// and only then are the files emptied. If the code is defined during this very click, SNN must
// already hold the same digits or the operation is refused.
void empresa::apaga(const QString& botao) {
    if (!garanteCodigoAdministrador(QStringLiteral("Cavoro"))) return;
    if (!confereCodigoAdministrador(SNN->text())) {
        dialogs().mensagem(QStringLiteral("Senha não autorizada."));
        return;
    }
    if (!confirma(QStringLiteral("Confirma operação?"))) return;
    // The button's name is turned into a list of files inside the guarded block, so a failure in
    // either step ends the method before the message of success.
    if (!tenta([&] { esvaziaArquivos(arquivosDaManutencao(botao)); })) return;
    dialogs().mensagem(QStringLiteral("Operação realizada."));
}




}  // namespace cavoro
