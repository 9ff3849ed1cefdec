/*
 * Gives the abstract catalogue interface its out-of-line constructor and destructor.
 */
#include "textcatalogue.h"

TextCatalogue::TextCatalogue(QObject *parent) : QObject(parent) {}

TextCatalogue::~TextCatalogue() = default;
