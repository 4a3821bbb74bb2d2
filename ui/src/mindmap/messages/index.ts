export * from './types';
export { treeToMindMap, mindMapTitle } from './convert';
export { handleMindMapMessage, type Handled, type HandleDeps } from './handle';
export { createMindMapReceiver, isForOtherUniverse, type ReceiverDeps } from './receiver';
export { startMindMapMessages, type ChannelLike, type TransportOptions } from './transport';
