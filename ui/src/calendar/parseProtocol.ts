// Messages between the page and the parser worker.
import type { CalendarEventRecord } from './record';

export interface WorkerRequest {
  text: string;
  now: number;
  skip: number[];
}

export type WorkerReply =
  | { type: 'read' }
  | { type: 'expand'; index: number }
  | { type: 'done'; records: CalendarEventRecord[] }
  | { type: 'failed'; message: string };
