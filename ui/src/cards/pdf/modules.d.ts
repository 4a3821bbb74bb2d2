declare module 'html-to-pdfmake' {
  export default function htmlToPdfmake(html: string, options?: object): unknown;
}

declare module 'virtual:lum-symbol-font' {
  /** DejaVu Sans Bold as Base64. */
  const base64: string;
  export default base64;
}

declare module 'pdfmake/build/vfs_fonts' {
  const vfs: Record<string, string>;
  export default vfs;
}
