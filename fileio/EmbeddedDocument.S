/* The data file, included byte for byte at build time, then one zero byte:
   tens of megabytes cost no compile time this way. FXML_DOCUMENT_FILE is the
   quoted path of the data file. */
    .section .rodata.fxml_document, "a"
    .balign 16
    .globl fxml_embedded_document
    .type fxml_embedded_document, @object
fxml_embedded_document:
    .incbin FXML_DOCUMENT_FILE
    .byte 0
    .globl fxml_embedded_document_end
fxml_embedded_document_end:
    .size fxml_embedded_document, fxml_embedded_document_end - fxml_embedded_document

    .section .note.GNU-stack, "", @progbits
