# Sources of the receipt piece, relative to crypt/.
set(RECEIPT_SOURCES
  receipt/ReceiptFormats.cpp
  receipt/ReceiptTexts.cpp
  receipt/ReceiptLayout.cpp
)
