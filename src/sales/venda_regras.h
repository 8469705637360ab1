#pragma once
// The sale in progress, without any widget: its client, price table, item lines newest first,
// running total, delivery address and the number of a saved sale being edited. The sale screen
// drives it, the payment step and the save read it. Beside it, the rules that fill it from the
// data files: the item entry by code, the reload of a saved sale, the move through saved sales
// and the client look-ups by phone and by CPF/CNPJ.
#include "common/cadastro.h"
#include "common/carimbo.h"
#include "common/money.h"

#include <QString>
#include <optional>
#include <vector>

namespace cavoro {

inline const QString kConsumidor = QStringLiteral("Consumidor");

// Messages of the sale screen.
inline const QString kMsgTabelaPreco = QStringLiteral("Selecione 1 ou  2 para a tabela de preço a  ser aplicada.");
inline const QString kMsgDocumentoVenda =
    QStringLiteral("Verifique o CNPJ ou CPF digitado, a quantidade de dígitos esta errada.");
inline const QString kMsgQuantidade = QStringLiteral("Verifique a quantidade digitada.");
inline const QString kMsgSemLinha = QStringLiteral("Lance um produto antes de  avançar.");

// One line of the sale, as its grid shows it (all text).
struct LinhaVenda {
    QString item;        // item number
    QString codigo;      // product code, or "S" and the service code as typed
    QString produto;     // a blank and the name (as stored when reloaded)
    QString quantidade;  // as typed
    QString unitario;    // unit price, money text
    QString total;       // line total, money text
    QString cd;          // a blank and the product's or service's own code
};

// The delivery address of the sale (the screen's A6X .. A12X and A15X).
struct EntregaVenda {
    QString rua, numero, bairro, cidade, uf, cep, referencia, obs;
    bool operator==(const EntregaVenda&) const = default;
};

// A saved sale as read or saved: its item rows and its payment rows.
struct CarimboVenda {
    Carimbo itens, pagamentos;
};

class Venda {
public:
    Venda() { limpa(); }

    QString orca;                  // number of the saved sale on the screen; "" for a new sale
    CarimboVenda carimbo;          // the saved sale as loaded or last saved (nothing for a new sale)
    QString cli;                   // client name; "Consumidor" when nobody was identified
    QString tel;                   // client phone as typed
    QString cpf;                   // CPF or CNPJ, formatted
    QString tb = QStringLiteral("1");  // price table for new lines; limpa keeps it
    QString vende;                 // seller of a reopened sale
    QString xa1;                   // payment method chosen last
    QString obs;                   // notes of a reopened sale (A6)
    QString ft1;                   // photo file name of the last product entered
    EntregaVenda entrega;
    int item = 0;                  // number given to the last line entered (ITEM)
    QString vlr;                   // running total as shown: "0", or "###,##0.00"
    std::vector<LinhaVenda> linhas;  // in grid order: the newest line entered first

    Money total() const { return Money::fromText(vlr); }
    bool temLinhas() const { return !linhas.empty(); }

    // A new sale: no lines, total "0", client "Consumidor", number, seller and photo emptied.
    void limpa();
    // The same but keeps the number, the seller and the photo (before a reload).
    void limpa1();

    // Adds a line at the top under the next item number; a priced line adds its total to `vlr`.
    // Returns the added line.
    const LinhaVenda& adicionaLinha(const QString& codigo, const QString& nome, const QString& cd,
                                    const QString& quantidade, std::optional<Money> preco);

    // The item editor's change: the first line whose item number is `nr` takes the quantity
    // ("1" when empty) and the unit price ("0,00" when empty) and its new line total; then the
    // total is recomputed. False (nothing changed) when no line has that number.
    bool alteraLinha(const QString& nr, const QString& quantidade, const QString& preco);
    // The item editor's removal of the line at `indice` (grid order); the others keep their numbers.
    void removeLinha(int indice);
    // `vlr` from the lines: quantity x unit price over the lines that have a quantity.
    void recalculaTotal();
};

// --- item entry

// A code of fewer than four characters that is a number becomes six digits ("12" gives "000012").
QString normalizaCodigo(const QString& digitado);

struct ResultadoEntrada {
    bool adicionada = false;
    QString mensagem;  // a refusal to show ("" when none)
};

// Looks the typed code up and adds its line: a product by barcode, then by internal code (the
// product found is the one sold), else a service by "S" and its six-digit code, else a product
// by its own code. The product's price follows the sale's price table (an empty table becomes
// "1"; any other than "1" or "2" refuses the line); a service has its own price. An empty
// quantity counts as "1". `ft1` takes the photo of the product found. A code that matches
// nothing adds nothing and shows nothing. Throws DbError when a file cannot be read.
ResultadoEntrada entraItem(Venda& v, const QString& codigoDigitado, const QString& quantidade);

// --- saved sales

// Reloads the saved sale whose number is `v.orca`, stamping what it read: cleared first (limpa1);
// when no row has the number the cleared sale keeps it (and a save under it is refused). The item counter continues from the greatest loaded number
// and the CPF/CNPJ comes back. Throws DbError.
void buscaVenda(Venda& v);


// --- client identification

struct ClienteVenda {
    QString nome, telefone, tb, cnpj, cpf;
    EntregaVenda endereco;
};

// The first client whose phone equals the text; nullopt when none (or the text is empty).
std::optional<ClienteVenda> clientePorTelefone(const QString& tel);
// The first client whose CNPJ equals the text, else the first whose CPF does.
std::optional<ClienteVenda> clientePorDocumento(const QString& doc);

// Found by phone: name, price table, CNPJ (else CPF) and the delivery address.
void aplicaClientePorTelefone(Venda& v, const ClienteVenda& c);
// Found by document: name, phone and price table.
void aplicaClientePorDocumento(Venda& v, const ClienteVenda& c);

// The CPF/CNPJ box when left: "" stays ""; eleven characters become 999.999.999-99; fourteen
// digits become 99.999.999/9999-99 while a formatted CPF stays; eighteen stay; any other length
// is refused (nullopt).
std::optional<QString> formataDocumentoVenda(const QString& texto);

// Whether a price table text is one the sale accepts.
inline bool tabelaValida(const QString& tb) { return tb == u"1" || tb == u"2"; }

// The address the delivery form opens with: the sale's own once it has a street, else the
// address of the client found by the sale's phone, else empty boxes.
EntregaVenda enderecoParaEntrega(const Venda& v);

// --- purchase history of the sale screen

struct LinhaHistoricoVenda {
    QString data;        // dd/mm/yyyy
    QString venda;       // sale number
    QString quantidade;
    QString produto;
    QString valor;       // unit price "###,##0.00"
};
// Every sold line whose client is `cliente`, the newest sale first.
std::vector<LinhaHistoricoVenda> historicoVenda(const QString& cliente);

// A stored money text shown with a pattern: "" stays "", a text that is no number stays as stored.
QString formataArmazenado(const QString& texto, QStringView padrao);

// --- settings the sale screen shows

struct EmpresaVenda {
    QString nome;  // company name, readable
    QString x2;    // company phone, readable
    QString x16;   // font size of the receipt
};
EmpresaVenda leEmpresaVenda();

}  // namespace cavoro
