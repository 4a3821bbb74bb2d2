import { storageWarningText } from '../../storage/storageWarning';

export function StorageWarningBanner({ quotaLike, onDismiss }: { quotaLike: boolean; onDismiss(): void }) {
  const t = storageWarningText(quotaLike);
  return (
    <div className="lum-storage-warning" role="alert">
      <span className="lum-storage-warning-icon" aria-hidden="true">
        {t.icon}
      </span>
      <p>
        <strong>{t.headline}</strong> {t.body}
      </p>
      <button type="button" aria-label={t.dismissLabel} onClick={onDismiss}>
        {t.dismiss}
      </button>
    </div>
  );
}
