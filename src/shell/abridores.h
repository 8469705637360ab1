#pragma once
// One opener per screen that the menus show and that another area builds. Each runs after the
// menu's rights check has allowed the command and answers whether a screen was shown. Until the
// area that owns a screen is built, its opener shows nothing and answers false (the menu then puts
// the normal pointer back and stays as it was). The issue that builds a screen wires it here:
// below the interception line of its opener, show the form and return true.
#include <QString>
#include <functional>

namespace cavoro {

// Sales menu
bool abreConsultafrm();     // price lookup
bool abrePedido();          // order (quote) list
bool abreVenda();           // point of sale
bool abreOrdemdeservico();  // service-order list
bool abreNfeInicio();       // NFC-e start form (nfe_inicio)
// Operations menu
bool abreEstoqueInicial();  // stock-movement list
bool abreAgendaInicial();   // appointment list
bool abreSms();             // ordering-app form
bool abreLojaInicial();     // online-store menu
// Reports menu: the report forms rela1 to rela11, shown modally
bool abreRela(int n);
// Finance menu
bool abreCaixaInicial();    // cash book of a day
bool abreFluxo();           // cash-flow view
bool abrePagarInicial();    // payables list
bool abreReceberInicial();  // receivables list
bool abreReciboInicial();   // stand-alone receipts
bool abreResultados();      // results screen
bool abreBoleto();          // bank-slip form
// Main window
bool abreNiverx();          // birthday list, modal
// Registers menu and register side menu
bool abreClientesInicial();
bool abreFornecedoresInicial();
bool abreProdutosInicial();
bool abreServicosInicial();
bool abreUsuariosInicial();
bool abreEmpresa();         // settings form
// Support menu
bool abreSuporteBackup();   // backup screen
bool abreImportacao();      // import from a previous system (ends the program when done)

// A command that opens a screen, as the menus and the register side menu run it: the rights check
// of `area` ("ACESSO"; none when `area` is empty), the hourglass when asked, then the opener; when
// the opener showed nothing the pointer comes back. True when a screen was shown.
bool abreComDireito(const QString& area, bool comAmpulheta, const std::function<bool()>& abre);

// Gives the finance side menu (common/telafinanceira.h) its way to the finance screens by name.
void registraTelasFinanceiras();

// Tests take every opener over: the function receives the target form's name ("rela3" for
// abreRela(3)) and its answer is the opener's. nullptr gives the openers back.
void defineInterceptadorAbridores(std::function<bool(const QString& alvo)> f);

}  // namespace cavoro
