#pragma once
// The backup screen of the support area: makes the day's backup of the program folder, opens the
// program folder (where the dated backup folders lie) through the desktop, and links to the
// XML backup service and the four support pages, all without the internet question.
#include "common/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QUrl>
#include <functional>

namespace cavoro {

// The pages the support screens open. Each address is a setting of the installation; until the
// settings carry them these https defaults are used, and defineEnderecoSuporte() replaces one.
enum class PaginaSuporte { Treinamento, Chamado, Chat, Duvidas, BackupXml };
QString enderecoSuporte(PaginaSuporte p);
void defineEnderecoSuporte(PaginaSuporte p, const QString& url);

// What the backup screen does outside its window: a web page in the desktop's browser (http and
// https only) and a folder in the desktop's file manager. Tests put recorders in (empty functions
// give the desktop back).
struct SaidasSuporte {
    std::function<void(const QUrl&)> abrePagina;
    std::function<void(const QString&)> abrePasta;
};
void defineSaidasSuporte(SaidasSuporte s);

// The opener the support menu calls (F6): shows the backup screen, not modal.
void abreBackup();

// A picture of the screen that reports a press of any mouse button (the top bar).
class FiguraClicavel : public QLabel {
    Q_OBJECT
public:
    explicit FiguraClicavel(const QString& nome, QWidget* parent = nullptr);
signals:
    void clicado();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

class suporte_backup : public Form {
    Q_OBJECT
public:
    suporte_backup();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    FiguraClicavel* Image1;  // top bar: a click anywhere on it closes the screen
    QLabel* Label17;
    QLabel* nome;
    QLabel* Label1;
    QLabel* Image2;
    Figura* Image4;   // F1 training videos
    Figura* Image3;   // F2 support tickets
    Figura* Image5;   // F3 chat
    Figura* Image7;   // F4 frequent questions
    Figura* Image11;  // the Backup button of the support menu: does nothing here
    Figura* Image6;   // "Realizar backup"
    Figura* Image8;   // opens the program folder
    Figura* Image10;  // XML backup service
    QLabel* Label2;
    QLineEdit* A1;
    QLineEdit* QTDE;
    QListWidget* List1;

    // The backup of the click: the program folder into the folder of the day of the click.
    void realizaBackup();

    // The running program's file (never copied); the program's own unless a test sets another.
    static void defineExecutavel(const QString& caminho);
    // Longest wait for a data file another program keeps locked (tests shorten it).
    static void defineEsperaBloqueio(int ms);
};

}  // namespace cavoro
