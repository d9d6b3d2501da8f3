# Sources of the receipt piece, relative to crypt/.
set(RECEIPT_SOURCES)
