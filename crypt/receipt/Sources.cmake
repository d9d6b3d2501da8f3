# Sources of the receipt piece, relative to crypt/.
set(RECEIPT_SOURCES
  receipt/ReceiptFormats.cpp
  receipt/ReceiptTexts.cpp
  receipt/ReceiptLayout.cpp
  receipt/ReceiptSamples.cpp
  receipt/ReceiptDialog.cpp
  receipt/Receipt.cpp
  receipt/ReceiptGallery.cpp
  res/ReceiptDialog.cpp
)
# The pieces that meet Qt carry no system text of their own: Qt's headers
# bring in <chrono>, whose "µs" has no place in code page 949.
set(RECEIPT_QT_SOURCES receipt/ReceiptDialog.cpp receipt/Receipt.cpp receipt/ReceiptGallery.cpp)
set_source_files_properties(${RECEIPT_QT_SOURCES} PROPERTIES COMPILE_OPTIONS -fexec-charset=UTF-8)
