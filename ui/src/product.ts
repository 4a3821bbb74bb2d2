// Product identity, read from product.json at build time.
export interface Product {
  productName: string;
  identifier: string;
  packageName: string;
  version: string;
  authors: string;
  description: string;
  supportEmail: string;
  docsHost: string;
  updateEndpoint: string;
  updatePublicKey: string;
}

declare const __PRODUCT__: Product;

export const product: Product = __PRODUCT__;
