#pragma once
// The product photo: one picture per product in the photos folder "fotos" of the program folder,
// named after the product's code; the product keeps only the file name.
#include <QString>

namespace cavoro {

// Largest picture taken, in bytes (a file of exactly this size is accepted).
inline constexpr qint64 kLimiteFoto = 1000000;

// "000123_1.jpg" for product 000123.
QString nomeFotoProduto(const QString& cd);
// Path of the photos folder, found without regard to case ("" when it does not exist).
QString pastaFotos();
// The same, creating the folder as "Fotos" when it is missing.
QString criaPastaFotos();
// Full path of a picture named by data (only its file-name part counts), inside "fotos";
// "" when no such file exists.
QString caminhoFoto(const QString& nome);

enum class ResultadoFoto {
    Gravada,       // copied into the folder under the product's photo name
    Grande,        // over the size limit; nothing copied
    ErroCopia,     // the copy failed; the folder is unchanged
};

// Copies a chosen file into the photos folder as the product's photo. The copy goes through a
// temporary name and replaces only the product's own photo file; a file chosen from the folder
// under the product's photo name is never copied onto itself (ErroCopia).
ResultadoFoto armazenaFotoProduto(const QString& cd, const QString& escolhido);

// The photo dialog, escolheFoto(), is common/ui/forms.h's.

}  // namespace cavoro
